// The engine's log: information and warning lines for players' bug reports and for tests to read.
#pragma once
#include <functional>
#include <string_view>

namespace pellmoor {

enum class LogLevel { Info, Warning, Error };

namespace log {

// Lines go to stderr unless a sink is installed (tests capture them); the sink sees every line.
using Sink = std::function<void(LogLevel, std::string_view)>;
void SetSink(Sink sink);
void ResetSink();

void Write(LogLevel level, std::string_view message);
inline void Info(std::string_view message) { Write(LogLevel::Info, message); }
inline void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
inline void Error(std::string_view message) { Write(LogLevel::Error, message); }

// Information lines are dropped below this level (--quiet keeps only warnings and errors).
void SetMinimumLevel(LogLevel level);

}  // namespace log
}  // namespace pellmoor
