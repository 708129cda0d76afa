/*
 * Loads CSV text into the one shared TextTable and checks the texts, the returned errors and the
 * logged warnings. Loading adds to what is already there: the first text of a key stays, and bad
 * lines come back as messages while the good ones still load. A lookup uses the current language,
 * then English, then the key itself. Because the table outlives a single load, a test that reuses
 * a key has to clear it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"

namespace pellmoor::testing {
namespace {

const std::string kHeader =
    "Key,English,German,Portuguese,Spanish,Italian,Russian,Korean,Japanese,ChineseSimplified,"
    "ChineseTraditional,"
    "Vietnamese,Turkish\n";

class TextTableTest : public UiFixture {
 protected:
  // The same table for every test; the base fixture empties it before and after, so no keys leak
  // from one test to the next.
  TextTable& table = TextTable::Instance();

  // Both pieces must be in the same message, which ties a file and line to its reason. Finding
  // them in two different errors does not count.
  static bool Mentions(const std::vector<std::string>& errors, const std::string& a, const std::string& b) {
    for (const auto& e : errors)
      if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) return true;
    return false;
  }
};

TEST_F(TextTableTest, CsvCellsFollowStandardQuoting) {
  struct Case {
    const char* line;
    const char* english;
    const char* german;
  };
  const std::vector<Case> cases = {
      {"k,plain,schlicht", "plain", "schlicht"},
      {"k,\"a, b\",c", "a, b", "c"},                            // a comma inside quotes
      {"k,\"say \"\"hi\"\"\",x", "say \"hi\"", "x"},            // doubled quotes
      {"k,\"\",x", "", "x"},                                    // an empty quoted cell
      {"k,one\\ntwo,x", "one\ntwo", "x"},                       // \n in a text is a line break
      {"k,\"two\nlines\",x", "two\nlines", "x"},                // a real line break inside quotes
      {"k,crlf,end\r", "crlf", "end"},                          // Windows line ends
      {"k,[FFFF00]Gold[-] +5%,x", "[FFFF00]Gold[-] +5%", "x"},  // colour codes pass through
      {"k,trailing,x,,,,,,,,,,,,", "trailing", "x"},            // spare empty cells after the last language
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case uses the key k again. Without the clear, the second case would be a duplicate and
    // the first text would stay.
    table.Clear();
    const auto errors = table.LoadCsv(kHeader + c.line + "\n", "text/t.csv");
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    // Asking for a column by index leaves the current language alone. A known key with an empty
    // English cell gives an empty text, not the key.
    EXPECT_EQ(table.Get("k", TextTable::LanguageIndex("English")), c.english);
    EXPECT_EQ(table.Get("k", TextTable::LanguageIndex("German")), c.german);
  }
}

TEST_F(TextTableTest, AnEmptyCellShowsTheEnglishTextAndSaysSoOncePerLanguage) {
  ASSERT_TRUE(table.LoadCsv(kHeader + "Hello,Hello,Hallo,,,,,Annyeong\n", "text/a.csv").empty());
  // Counts the log lines that carry the exact phrase for one language; each match adds 1.
  auto warnings = [this](const std::string& language) {
    int n = 0;
    for (const std::string& line : Logs())
      n += line.find("'Hello' has no " + language + " text") != std::string::npos;
    return n;
  };
  // The line ends at the Korean cell, so Turkish has no cell at all while Portuguese has an empty
  // one. Both count as missing, and three lookups still give one warning.
  table.SetLanguage("Turkish");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(table.Get("Hello"), "Hello");
  table.SetLanguage("Portuguese");
  EXPECT_EQ(table.Get("Hello"), "Hello");
  table.SetLanguage("German");
  EXPECT_EQ(table.Get("Hello"), "Hallo");
  EXPECT_EQ(warnings("Turkish"), 1);
  EXPECT_EQ(warnings("Portuguese"), 1);
  EXPECT_EQ(warnings("German"), 0);
}

TEST_F(TextTableTest, LanguagesFallBackToEnglishForEmptyCells) {
  ASSERT_TRUE(table.LoadCsv(kHeader + "Hello,Hello,Hallo,,,,,Annyeong\n", "text/a.csv").empty());
  EXPECT_EQ(table.Get("Hello"), "Hello");
  EXPECT_TRUE(table.SetLanguage("Korean"));
  EXPECT_EQ(table.Language(), "Korean");
  EXPECT_EQ(table.Get("Hello"), "Annyeong");
  table.SetLanguage("Turkish");  // no cells at all on the line
  EXPECT_EQ(table.Get("Hello"), "Hello");
  // An unknown language is refused and logged, and the table goes to English; it does not stay on
  // Turkish, which was set just before.
  EXPECT_FALSE(table.SetLanguage("French"));
  EXPECT_EQ(table.Language(), "English");
  EXPECT_TRUE(Logged("French"));
  EXPECT_TRUE(table.Has("Hello"));
  EXPECT_FALSE(table.Has("Bye"));
  EXPECT_EQ(table.Get("Bye"), "Bye");
}

TEST_F(TextTableTest, ErrorsNameFileAndLineAndGoodLinesStillLoad) {
  const std::string text = kHeader +                               // line 1
                           "Good,good\n"                           // 2
                           "Good,again\n"                          // 3: duplicate
                           "\n"                                    // 4: blank, skipped
                           ",no key\n"                             // 5
                           "Bad,\"x\"y,z\n"                        // 6: text after the closing quote
                           "Many,1,2,3,4,5,6,7,8,9,10,11,12,13\n"  // 7: more texts than languages
                           "After,fine\n"                          // 8
                           "Open,\"never closed\n";                // 9
  const auto errors = table.LoadCsv(text, "text/main.csv");
  EXPECT_EQ(errors.size(), 5u);
  EXPECT_TRUE(Mentions(errors, "text/main.csv:3:", "duplicate key 'Good'"));
  EXPECT_TRUE(Mentions(errors, "text/main.csv:3:", "text/main.csv:2"));  // where the first one is
  EXPECT_TRUE(Mentions(errors, "text/main.csv:5:", "without a key"));
  EXPECT_TRUE(Mentions(errors, "text/main.csv:6:", "closing quote"));
  EXPECT_TRUE(Mentions(errors, "text/main.csv:7:", "Many"));
  EXPECT_TRUE(Mentions(errors, "text/main.csv:9:", "never closed"));
  EXPECT_EQ(table.Get("Good"), "good");  // the first text stays
  EXPECT_EQ(table.Get("After"), "fine");
  // A faulty line is dropped whole, so its key does not exist afterwards, even where some of its
  // cells were readable.
  EXPECT_FALSE(table.Has("Bad"));
  EXPECT_FALSE(table.Has("Many"));
}

TEST_F(TextTableTest, HeaderMustNameKnownLanguages) {
  EXPECT_TRUE(Mentions(table.LoadCsv("English,German\nk,a,b\n", "text/h.csv"), "text/h.csv:1:", "header"));
  EXPECT_TRUE(
      Mentions(table.LoadCsv("Key,English,Klingon\nk,a,b\n", "text/h.csv"), "text/h.csv:1:", "Klingon"));
  EXPECT_EQ(table.Get("k"), "a");  // the known columns load
  EXPECT_TRUE(Mentions(table.LoadCsv("", "text/e.csv"), "text/e.csv", "no header"));
  // Columns may come in any order and a file may carry only some languages.
  table.Clear();
  // The three leading bytes are the UTF-8 byte order mark, which must be skipped for the first
  // cell to read as Key. The K is no hex digit, so it ends the last escape. The table was cleared
  // because k is loaded already.
  EXPECT_TRUE(table.LoadCsv("\xEF\xBB\xBFKey,Russian,English\nk,privet,hi\n", "text/r.csv").empty());
  table.SetLanguage("Russian");
  EXPECT_EQ(table.Get("k"), "privet");
}

TEST_F(TextTableTest, LoadFolderMergesEveryTextFileAndReportsDuplicatesAcrossFiles) {
  namespace fs = std::filesystem;
  fs::create_directories(fs::path(TempDir()) / "text");
  auto write = [&](const std::string& name, const std::string& body) {
    // The temporary stream closes at the end of the statement, so the file is fully written before
    // the folder is read.
    std::ofstream(fs::path(TempDir()) / "text" / name) << kHeader << body;
  };
  write("a_menu.csv", "NewGame,New game,Neues Spiel\nShared,from a\n");
  write("b_play.csv", "RetryCount,Retry Count,Nochmal Count\nShared,from b\n");
  write("notes.txt", "not a text table");
  // Indexes the folder again now that the files exist.
  engine().GetResources().SetRoot(TempDir());
  const auto errors = table.LoadFolder(engine().GetResources(), "text");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(Mentions(errors, "text/b_play.csv:3:", "text/a_menu.csv:3"));
  // NewGame, Shared and RetryCount; the .txt file adds neither a key nor an error.
  EXPECT_EQ(table.Size(), 3u);
  table.SetLanguage("German");
  EXPECT_EQ(table.Get("NewGame"), "Neues Spiel");
  EXPECT_EQ(table.Get("Shared"), "from a");
  // No folder: one clear error, nothing lost.
  EXPECT_EQ(table.LoadFolder(engine().GetResources(), "missing").size(), 1u);
  EXPECT_EQ(table.Size(), 3u);
}

}  // namespace
}  // namespace pellmoor::testing
