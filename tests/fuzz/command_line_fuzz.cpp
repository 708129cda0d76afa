// The command line on arbitrary arguments (the bytes split at NUL): the play flags come out first, as the
// executable takes them, then the engine's parser. Either may refuse; neither may crash.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/sdl/CommandLine.h"
#include "play/PlayStart.h"

using namespace pellmoor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  std::string current;
  for (const char c : fuzz::Text(data, size)) {
    if (c == '\0') {
      args.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) args.push_back(std::move(current));
  PlayFlags play;
  std::string error;
  if (!TakePlayFlags(args, play, error)) return 0;
  const ParseResult parsed = ParseCommandLine(args, "MainScene");
  if (parsed.ok() && !parsed.options.scene.empty() && !IsValidSceneName(parsed.options.scene))
    __builtin_trap();
  return 0;
}
