/*
 * Checks how command-line arguments become RunOptions, and how those options become a number of
 * frames to run. Parse feeds a list of arguments to ParseCommandLine, and the tests then read
 * either the options or the error text of the result. PlannedFrames is tested on options filled in
 * by hand, without any parsing. Nothing here opens a window or starts a scene.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sdl/CommandLine.h"
#include "platform/sdl/Runner.h"
#include "platform/ui/TextTable.h"

namespace pellmoor {
namespace {

// The list starts at the first real argument, without a program name. "Sample" is the scene used
// when --scene is not given.
ParseResult Parse(std::vector<std::string> args) { return ParseCommandLine(args, "Sample"); }

TEST(CommandLine, DefaultsStartTheDefaultSceneInAWindow) {
  const ParseResult r = Parse({});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.scene, "Sample");
  EXPECT_FALSE(r.options.headless);
  // Seed and frames are optionals, so "not given" stays distinct from a given 0, which is a valid
  // seed.
  EXPECT_FALSE(r.options.seed.has_value());
  EXPECT_FALSE(r.options.frames.has_value());
}

TEST(CommandLine, ReadsEveryOptionInBothForms) {
  // A value may follow as the next argument or after an equals sign, and the two forms mix freely.
  // The seed is 2^64 - 1, which fits neither a signed 64-bit integer nor, exactly, a double, so it
  // has to be parsed as unsigned.
  const ParseResult r =
      Parse({"--headless", "--frames", "120", "--seconds=2.5", "--seed", "18446744073709551615",
             "--screenshot", "a.png", "--report=r.json", "--data-dir", "/tmp/d", "--language", "Korean",
             "--fullscreen", "--scene", "Menu_2", "--quiet", "--dump-prefs"});
  ASSERT_TRUE(r.ok()) << r.error;
  const RunOptions& o = r.options;
  EXPECT_TRUE(o.headless && o.fullscreen && o.quiet && o.dumpPrefs);
  EXPECT_EQ(o.frames, 120u);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.report, "r.json");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.language, "Korean");
  EXPECT_EQ(o.scene, "Menu_2");
}

TEST(CommandLine, HelpAndVersion) {
  EXPECT_TRUE(Parse({"--help"}).options.help);
  EXPECT_TRUE(Parse({"-h"}).options.help);
  EXPECT_TRUE(Parse({"--version"}).options.version);
  // The usage text must name the options read in the test above, so a new option belongs in both
  // lists.
  const std::string usage = UsageText();
  for (const char* option :
       {"--headless", "--frames", "--seconds", "--seed", "--screenshot", "--report", "--data-dir",
        "--language", "--fullscreen", "--scene", "--quiet", "--dump-prefs"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// Every bad command line names the option and what it expected.
TEST(CommandLine, BadValuesAreRefusedWithWhatWasExpected) {
  // The text in mentions is only a part of the error, so a message may say more than its row does.
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  // Many rows sit on a limit: the refused seed is 2^64, one above the largest, and 1e400 is beyond
  // a double's range. An argument such as --headless is not taken as the value of --frames, so the
  // value counts as missing, while -5 is taken and then refused as a number. An empty value after
  // an equals sign is a bad value, not a missing one.
  const Case cases[] = {
      {{"--frames"}, "--frames needs a value: a whole number of frames"},
      {{"--frames", "--headless"}, "--frames needs a value"},
      {{"--frames", "0"}, "--frames: expected a whole number of frames, at least 1, got '0'"},
      {{"--frames", "-5"}, "got '-5'"},
      {{"--frames", "12x"}, "got '12x'"},
      {{"--frames", "99999999999999999999999"}, "--frames: expected"},
      {{"--seconds", "0"}, "--seconds: expected a number of seconds above 0, got '0'"},
      {{"--seconds", "nan"}, "--seconds: expected"},
      {{"--seconds", "inf"}, "--seconds: expected"},
      {{"--seconds", "1e400"}, "--seconds: expected"},
      {{"--seed", "-1"}, "--seed: expected a whole number from 0"},
      {{"--seed", "18446744073709551616"}, "--seed: expected"},
      {{"--language", "Klingon"}, "--language: unknown language 'Klingon'; expected one of English, German"},
      {{"--language", "korean"}, "unknown language 'korean'"},
      // Not in the text table: these would play English without a word.
      {{"--language", "French"}, "unknown language 'French'"},
      {{"--language", "Chinese_Simplified"}, "unknown language 'Chinese_Simplified'"},
      {{"--scene", "../etc/passwd"}, "--scene: expected a scene name"},
      {{"--scene", "a/b"}, "got 'a/b'"},
      {{"--scene="}, "--scene: expected a scene name"},
      {{"--screenshot="}, "--screenshot: expected a file name, got an empty text"},
      {{"--report"}, "--report needs a value: a file name"},
      {{"--data-dir"}, "--data-dir needs a value: a folder"},
      {{"--headless=yes"}, "--headless takes no value (got 'yes')"},
      {{"--fps", "60"}, "unknown option '--fps' (see --help)"},
      {{"shot.png"}, "unexpected argument 'shot.png'"},
  };
  for (const Case& c : cases) {
    const ParseResult r = Parse(c.args);
    EXPECT_FALSE(r.ok()) << c.args[0];
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << "error was: " << r.error;
  }
}

TEST(CommandLine, TheKnownLanguagesAreTheTextTablesAndChinese) {
  std::vector<std::string> expected(TextTable::kLanguages.begin(), TextTable::kLanguages.end());
  expected.push_back("Chinese");
  std::vector<std::string> known = KnownLanguages();
  // Both lists are sorted because the order of KnownLanguages is not part of the promise.
  // Comparing whole vectors still catches a missing, extra or repeated name.
  std::sort(known.begin(), known.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(known, expected);
  // Each language the program lists must also be accepted by the parser, spelled exactly as
  // listed.
  for (const std::string& language : KnownLanguages()) {
    const ParseResult r = Parse({"--language", language});
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.language, language);
  }
}

TEST(CommandLine, HeadlessRunsPlanTheirFrames) {
  RunOptions o;
  // With neither seconds nor frames set there is no planned end, which is an empty optional and
  // not 0.
  EXPECT_FALSE(PlannedFrames(o).has_value());
  o.seconds = 60;
  // Time is converted at 60 frames a second: 60 s gives 3600 frames and 0.5 s gives 30.
  EXPECT_EQ(PlannedFrames(o), 3600u);
  o.seconds = 0.5;
  EXPECT_EQ(PlannedFrames(o), 30u);
  // 0.001 x 60 is 0.06 of a frame, which is raised to 1.
  o.seconds = 0.001;  // a run always has a frame
  EXPECT_EQ(PlannedFrames(o), 1u);
  // 10 s is 600 frames. The smaller limit wins, so 100 frames cut the run short, while 1000 leave
  // it at 600.
  o.seconds = 10;
  o.frames = 100;  // whichever ends first
  EXPECT_EQ(PlannedFrames(o), 100u);
  o.frames = 1000;
  EXPECT_EQ(PlannedFrames(o), 600u);
}

}  // namespace
}  // namespace pellmoor
