// The text table's files: they load without an error, every key has a text in all twelve languages with
// the placeholders and colour codes of its English text, and every key a scene, a template or the code
// asks for exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "ContentCheck.h"
#include "platform/engine/Resources.h"
#include "platform/ui/TextTable.h"

namespace pellmoor::content {
namespace {

namespace fs = std::filesystem;

// The text files' records, read here independently of the table's own reader, so that an empty cell
// (which the table hides behind the English text) can be seen.
struct Row {
  std::vector<std::string> cells;
  int line;
};

std::vector<Row> ReadCsv(const std::string& text) {
  std::vector<Row> rows;
  std::size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  int line = 1;
  while (i < text.size()) {
    Row row{{}, line};
    std::string cell;
    bool quoted = false;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      if (quoted) {
        if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
          cell += '"';
          ++i;
        } else if (c == '"') {
          quoted = false;
        } else {
          if (c == '\n') ++line;
          cell += c;
        }
      } else if (c == '"' && cell.empty()) {
        quoted = true;
      } else if (c == ',') {
        row.cells.push_back(std::move(cell));
        cell.clear();
      } else if (c == '\n') {
        ++i;
        ++line;
        break;
      } else if (c != '\r') {
        cell += c;
      }
    }
    row.cells.push_back(std::move(cell));
    const bool blank =
        std::all_of(row.cells.begin(), row.cells.end(), [](const std::string& s) { return s.empty(); });
    if (!blank) rows.push_back(std::move(row));
  }
  return rows;
}

// Placeholders the game fills in ("[%1]", "{0}", "Count") and the toolkit's colour codes ("[FFD700]",
// "[-]"), counted.
std::map<std::string, int> Markers(std::string_view s) {
  std::map<std::string, int> out;
  auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::size_t end = std::string_view::npos;
    if (s[i] == '[' && s.substr(i).starts_with("[-]")) end = i + 3;
    if (s[i] == '[' && i + 1 < s.size() && s[i + 1] == '%') {
      std::size_t j = i + 2;
      while (j < s.size() && isDigit(s[j])) ++j;
      if (j > i + 2 && j < s.size() && s[j] == ']') end = j + 1;
    }
    if (s[i] == '[' && i + 7 < s.size() && s[i + 7] == ']' &&
        std::all_of(s.begin() + static_cast<long>(i) + 1, s.begin() + static_cast<long>(i) + 7, isHex))
      end = i + 8;
    if (s[i] == '{') {
      std::size_t j = i + 1;
      while (j < s.size() && isDigit(s[j])) ++j;
      if (j > i + 1 && j < s.size() && s[j] == '}') end = j + 1;
    }
    if (s.substr(i).starts_with("Count") && (i == 0 || !isLetter(s[i - 1])) &&
        (i + 5 >= s.size() || !std::islower(static_cast<unsigned char>(s[i + 5]))))
      end = i + 5;
    if (end != std::string_view::npos) {
      ++out[std::string(s.substr(i, end - i))];
      i = end - 1;
    }
  }
  return out;
}

// A marker the game fills in, as opposed to a colour code (a translation may colour more words).
bool IsPlaceholder(const std::string& marker) {
  return marker.starts_with("[%") || marker.starts_with("{") || marker == "Count";
}

class TextFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = AssetDir();
    if (root_.empty()) GTEST_SKIP() << "PELLMOOR_ASSET_DIR is not set; run through ctest";
    resources_.SetRoot(root_);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(root_) / "text", ec))
      if (e.path().extension() == ".csv") files_.push_back("text/" + e.path().filename().string());
    std::sort(files_.begin(), files_.end());
  }

  // The table as the game loads it; its errors are the first test's to report.
  TextTable LoadTable(bool reportErrors = false) {
    TextTable table;
    const std::vector<std::string> errors = table.LoadFolder(resources_, "text");
    if (reportErrors)
      for (const std::string& e : errors) ADD_FAILURE() << e;
    return table;
  }

  std::string root_;
  Resources resources_;
  std::vector<std::string> files_;
};

TEST_F(TextFiles, BothFilesLoadWithoutAnErrorOrADuplicateKey) {
  for (const char* expected : {"text/front.csv", "text/play.csv"})
    EXPECT_NE(std::find(files_.begin(), files_.end(), expected), files_.end()) << expected << " is not built";
  // One table for all files: a key in two files is a duplicate as much as a key twice in one.
  const TextTable table = LoadTable(true);
  EXPECT_GT(table.Size(), 100u);
}

TEST_F(TextFiles, EveryKeyHasATextInEveryLanguageWithTheEnglishPlaceholders) {
  for (const std::string& file : files_) {
    const std::vector<Row> rows = ReadCsv(resources_.ReadText(file));
    ASSERT_FALSE(rows.empty()) << file << " is empty";
    const std::vector<std::string>& header = rows[0].cells;
    // Column of each language.
    std::array<int, TextTable::kLanguageCount> column{};
    for (std::size_t lang = 0; lang < TextTable::kLanguageCount; ++lang) {
      const auto it = std::find(header.begin(), header.end(), TextTable::kLanguages[lang]);
      column[lang] = it == header.end() ? -1 : static_cast<int>(it - header.begin());
      EXPECT_NE(column[lang], -1) << file << ": no column for " << TextTable::kLanguages[lang];
    }
    if (column[TextTable::kEnglish] < 0) continue;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const Row& row = rows[r];
      const std::string& key = row.cells[0];
      auto text = [&](std::size_t lang) -> std::string {
        const int c = column[lang];
        return c >= 0 && static_cast<std::size_t>(c) < row.cells.size()
                   ? row.cells[static_cast<std::size_t>(c)]
                   : "";
      };
      const std::map<std::string, int> english = Markers(text(TextTable::kEnglish));
      for (std::size_t lang = 0; lang < TextTable::kLanguageCount; ++lang) {
        if (column[lang] < 0) continue;
        const std::string t = text(lang);
        const std::string_view name = TextTable::kLanguages[lang];
        if (t.find_first_not_of(" \t") == std::string::npos) {
          ADD_FAILURE() << file << ":" << row.line << ": the key '" << key << "' has no " << name << " text";
          continue;
        }
        if (lang == TextTable::kEnglish) continue;
        const std::map<std::string, int> here = Markers(t);
        for (const auto& [marker, count] : english) {
          const auto it = here.find(marker);
          const int got = it == here.end() ? 0 : it->second;
          if (got < count)
            ADD_FAILURE() << file << ":" << row.line << ": the " << name << " text of '" << key << "' has "
                          << got << " of '" << marker << "' where English has " << count << ": " << t;
        }
        for (const auto& [marker, count] : here)
          if (!english.count(marker) && IsPlaceholder(marker))
            ADD_FAILURE() << file << ":" << row.line << ": the " << name << " text of '" << key
                          << "' has the placeholder '" << marker << "', which English does not fill: " << t;
      }
    }
  }
}

// The words of the play scene's head-up display and its game-over title read in the player's language,
// not in English everywhere.
TEST_F(TextFiles, TheHudWordsAreTranslatedInEveryLanguage) {
  TextTable table = LoadTable();
  for (const char* key : {"Play_HP", "Play_MP", "Play_Stage", "Play_GameOver"}) {
    ASSERT_TRUE(table.Has(key)) << key;
    const std::string english = table.Get(key, TextTable::kEnglish);
    for (std::size_t lang = 1; lang < TextTable::kLanguageCount; ++lang)
      EXPECT_NE(table.Get(key, static_cast<int>(lang)), english)
          << key << " is English in " << TextTable::kLanguages[lang];
  }
}

TEST_F(TextFiles, EveryLabelKeyOfTheScenesAndTemplatesExists) {
  const TextTable table = LoadTable();
  std::vector<std::string> files = JsonFilesUnder(root_, "scenes");
  for (auto& f : JsonFilesUnder(root_, "templates")) files.push_back(f);
  std::set<std::string> reported;
  for (const std::string& file : files) {
    for (const SceneRef& ref : ScanAssetFile(root_, file).refs) {
      if (ref.kind != RefKind::TextKey || table.Has(ref.value)) continue;
      if (!reported.insert(ref.file + ref.where + ref.value).second) continue;
      ADD_FAILURE() << ref.file << ": " << ref.where << ": no text key '" << ref.value
                    << "' in the text files";
    }
  }
}

TEST_F(TextFiles, EveryTextKeyTheCodeAsksForExists) {
  const TextTable table = LoadTable();
  const std::vector<SourceFile> sources = ReadSources(SourceDir());
  // The names that hold the text table in a file: its own, and its header's (members).
  std::map<std::string, std::set<std::string>> namesByStem;
  auto stem = [](const std::string& path) { return path.substr(0, path.rfind('.')); };
  for (const SourceFile& src : sources) TextTableNames(src.tokens, namesByStem[stem(src.path)]);
  for (const SourceFile& src : sources) {
    for (const CodeRef& ref : TextKeyRefs(src.tokens, src.path, namesByStem[stem(src.path)])) {
      bool found = table.Has(ref.value);
      if (ref.prefix) {
        // "Grade" + n: some key must start so. The table has no key list, so ask the files.
        found = false;
        for (const std::string& file : files_)
          for (const Row& row : ReadCsv(resources_.ReadText(file)))
            found = found || (row.cells[0].starts_with(ref.value) && table.Has(row.cells[0]));
      }
      EXPECT_TRUE(found) << src.path << ":" << ref.line << ": " << ref.context << " asks for the text key "
                         << (ref.prefix ? "prefix '" : "'") << ref.value << "', which no text file has";
    }
  }
}

}  // namespace
}  // namespace pellmoor::content
