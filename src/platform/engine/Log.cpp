/*
 * Write tests the level first, then passes the message to a single destination, the installed sink
 * or stderr.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <utility>

namespace pellmoor::log {
namespace {
// Built on first use, so a line logged while other globals are still being constructed finds a
// valid sink.
Sink& CurrentSink() {
  static Sink sink;
  return sink;
}
LogLevel g_minimum = LogLevel::Info;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}
}  // namespace

void SetSink(Sink sink) { CurrentSink() = std::move(sink); }
void ResetSink() { CurrentSink() = nullptr; }
void SetMinimumLevel(LogLevel level) { g_minimum = level; }

void Write(LogLevel level, std::string_view message) {
  if (level < g_minimum) return;
  if (auto& sink = CurrentSink()) {
    sink(level, message);
    return;
  }
  // A string_view need not end in a zero byte; the precision stops the print at its length.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

}  // namespace pellmoor::log
