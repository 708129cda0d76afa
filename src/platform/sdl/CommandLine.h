// The pellmoor executable's command line, parsed into plain options so that the parser can be tested
// without starting anything.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellmoor {

struct RunOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool fullscreen = false;
  bool quiet = false;
  bool dumpPrefs = false;
  bool checkPrefs = false;
  std::optional<std::uint64_t> frames;  // stop after this many frames
  std::optional<double> seconds;        // stop after this many seconds on the game's clock
  std::optional<std::uint64_t> seed;    // none: a seed from the clock, written to the report
  std::string screenshot;               // PNG of the last frame
  std::string report;                   // JSON run report
  std::string dataDir;                  // empty: the platform's per-user folder
  std::string language;                 // empty: from the environment
  std::string scene;                    // the scene to start
};

struct ParseResult {
  RunOptions options;
  std::string error;  // empty when the command line is good
  bool ok() const { return error.empty(); }
};

// `defaultScene` is the start scene when --scene is not given.
ParseResult ParseCommandLine(const std::vector<std::string>& args, std::string_view defaultScene);
ParseResult ParseCommandLine(int argc, const char* const* argv, std::string_view defaultScene);

std::string UsageText();

// Language names --language accepts: the text table's twelve, and "Chinese" for the script chosen before.
const std::vector<std::string>& KnownLanguages();

// A scene name is a plain file name: letters, digits, '_' and '-', so it can never reach outside the
// scene folder.
bool IsValidSceneName(std::string_view name);

}  // namespace pellmoor
