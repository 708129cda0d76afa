/*
 * Turns the program's arguments into RunOptions, or stops with a message at the first one it
 * cannot take. The argc form copies the arguments into strings for the vector form, which walks
 * them once from left to right, splits off an inline value and takes in the next argument where an
 * option needs one. Small helpers check numbers, languages and scene names, and accept a text only
 * as a whole. A repeated option overrides its earlier value, and options such as help merely set a
 * flag for the caller to act on.
 */
#include "platform/sdl/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/ui/TextTable.h"

namespace pellmoor {
namespace {

// Both conditions at the end matter: "12x" parses as 12 but stops before the x, and
// 18446744073709551616 is one too large and gives a range error.
bool ParseCount(std::string_view text, std::uint64_t& out) {
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseSeconds(std::string_view text, double& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars also reads "inf" and "nan", which the finite test refuses. Zero and negative
  // numbers pass here and are left to the caller.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

std::string LanguageList() {
  std::string out;
  for (const auto& l : KnownLanguages()) {
    if (!out.empty()) out += ", ";
    out += l;
  }
  return out;
}

}  // namespace

const std::vector<std::string>& KnownLanguages() {
  // The text table's twelve languages, and "Chinese" as a device reports it: the play scene then picks the
  // script the player chose (simplified unless traditional was chosen). Any other name would play English
  // without a word, so it is refused.
  static const std::vector<std::string> names = [] {
    // Built once, on the first call, so the returned reference stays good for the rest of the run.
    std::vector<std::string> all(TextTable::kLanguages.begin(), TextTable::kLanguages.end());
    all.insert(all.begin() + TextTable::LanguageIndex("ChineseTraditional") + 1, "Chinese");
    return all;
  }();
  return names;
}

bool IsValidSceneName(std::string_view name) {
  // The ranges are spelled out so that the locale has no say. "castle-2" passes, while "../x"
  // fails on its dots and slash, and so does any byte outside ASCII.
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::string UsageText() {
  // The languages are written out by hand here, while the error messages build their list from
  // KnownLanguages. A new language has to be added in both places.
  return R"(Usage: pellmoor [options]

Options:
  --help                 show this text and exit
  --version              show the version and exit
  --headless             run without a window or sound device (off-screen drawing)
  --frames N             stop after N frames
  --seconds S            stop after S seconds on the game's clock (headless: 60 frames a second)
  --seed N               seed the game's random source (a seeded headless run is repeatable)
  --screenshot FILE      write the last frame as PNG
  --report FILE          write the run report (JSON) at the end
  --data-dir DIR         where the saved state and service data live
  --language NAME        the interface language instead of the system's: English, German, Portuguese,
                         Spanish, Italian, Russian, Korean, Japanese, ChineseSimplified,
                         ChineseTraditional, Chinese (the script chosen before, else simplified),
                         Vietnamese or Turkish
  --fullscreen           start in full screen
  --scene NAME           start another scene (development)
  --dump-prefs           print the saved state and exit
  --check-prefs          check the saved state and every value's digest, and exit (1 on a problem)
  --quiet                log only warnings and errors

A picture without a display:
  pellmoor --headless --seconds 60 --screenshot shot.png
)";
}

ParseResult ParseCommandLine(int argc, const char* const* argv, std::string_view defaultScene) {
  std::vector<std::string> args;
  // Starts at 1 because argv[0] is the program's name. With no arguments the list is empty and the
  // defaults stand.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseCommandLine(args, defaultScene);
}

ParseResult ParseCommandLine(const std::vector<std::string>& args, std::string_view defaultScene) {
  ParseResult r;
  RunOptions& o = r.options;
  // The default is not put through IsValidSceneName; a name given with --scene is.
  o.scene = std::string(defaultScene);
  // Returns a copy of the result, in which the options read before the error are still set.
  // Callers should look at ok() first.
  auto fail = [&r](std::string message) {
    r.error = std::move(message);
    return r;
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    if (name.starts_with("--")) {
      // The split is at the first '=', so "--report=a=b.json" gives the value "a=b.json".
      // "--seed=" gives a value that is present but empty, which is not the same as none.
      if (const auto eq = name.find('='); eq != std::string::npos) {
        inlineValue = name.substr(eq + 1);
        name.resize(eq);
      }
    }
    // Takes the option's value: "--name value" or "--name=value".
    auto value = [&](std::string_view what, std::string& out) -> bool {
      if (inlineValue) {
        out = *inlineValue;
      } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
        // Advancing the loop's own index uses up the value, so it is not read again as an
        // argument. A following "--" argument is never taken, but "-5" is, so that "--seconds -5"
        // gets the message about its range. A value that does start with "--" can still be given
        // inline.
        out = args[++i];
      } else {
        r.error = name + " needs a value: " + std::string(what);
        return false;
      }
      return true;
    };
    // Keeps "--quiet=0" from switching quiet on: a flag with any inline value, even an empty one,
    // is an error.
    auto flag = [&]() -> bool {
      if (inlineValue) {
        r.error = name + " takes no value (got '" + *inlineValue + "')";
        return false;
      }
      return true;
    };
    std::string v;

    if (name == "--help" || name == "-h") {
      if (!flag()) return r;
      o.help = true;
    } else if (name == "--version") {
      if (!flag()) return r;
      o.version = true;
    } else if (name == "--headless") {
      if (!flag()) return r;
      o.headless = true;
    } else if (name == "--fullscreen") {
      if (!flag()) return r;
      o.fullscreen = true;
    } else if (name == "--quiet") {
      if (!flag()) return r;
      o.quiet = true;
    } else if (name == "--dump-prefs") {
      if (!flag()) return r;
      o.dumpPrefs = true;
    } else if (name == "--check-prefs") {
      if (!flag()) return r;
      o.checkPrefs = true;
    } else if (name == "--frames") {
      constexpr std::string_view what = "a whole number of frames, at least 1";
      if (!value(what, v)) return r;
      std::uint64_t n = 0;
      if (!ParseCount(v, n) || n == 0)
        return fail("--frames: expected " + std::string(what) + ", got '" + v + "'");
      o.frames = n;
    } else if (name == "--seconds") {
      constexpr std::string_view what = "a number of seconds above 0";
      if (!value(what, v)) return r;
      double s = 0;
      // The upper limit is ten million seconds, so "1e7" is accepted and "1e8" is refused.
      if (!ParseSeconds(v, s) || s <= 0 || s > 1e7)
        return fail("--seconds: expected " + std::string(what) + ", got '" + v + "'");
      o.seconds = s;
    } else if (name == "--seed") {
      constexpr std::string_view what = "a whole number from 0 to 18446744073709551615";
      if (!value(what, v)) return r;
      std::uint64_t n = 0;
      // Zero is a valid seed, unlike a frame count of zero. The optional keeps it apart from no
      // seed at all.
      if (!ParseCount(v, n)) return fail("--seed: expected " + std::string(what) + ", got '" + v + "'");
      o.seed = n;
    } else if (name == "--screenshot" || name == "--report" || name == "--data-dir") {
      const std::string_view what = name == "--data-dir" ? "a folder" : "a file name";
      if (!value(what, v)) return r;
      // "--report=" gets this far with an empty text. In RunOptions an empty string stands for an
      // option not given, so it would otherwise be ignored silently.
      if (v.empty()) return fail(name + ": expected " + std::string(what) + ", got an empty text");
      (name == "--screenshot" ? o.screenshot : name == "--report" ? o.report : o.dataDir) = v;
    } else if (name == "--language") {
      if (!value("a language name (" + LanguageList() + ")", v)) return r;
      const auto& known = KnownLanguages();
      // The comparison is exact, so "english" is refused.
      if (std::find(known.begin(), known.end(), v) == known.end())
        return fail("--language: unknown language '" + v + "'; expected one of " + LanguageList());
      o.language = v;
    } else if (name == "--scene") {
      constexpr std::string_view what = "a scene name (letters, digits, '_' or '-'), as in scenes/NAME.json";
      if (!value(what, v)) return r;
      if (!IsValidSceneName(v)) return fail("--scene: expected " + std::string(what) + ", got '" + v + "'");
      o.scene = v;
    } else if (name.starts_with("-")) {
      // Comes after all the known names, so that "-h" is not caught here.
      return fail("unknown option '" + name + "' (see --help)");
    } else {
      return fail("unexpected argument '" + name + "' (options start with --; see --help)");
    }
  }
  return r;
}

}  // namespace pellmoor
