// The text table: text keys to one text per language, with a current language. Labels that carry a key
// show the key's text in the current language and follow every change of language or contents.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/TextMap.h"

namespace pellmoor {

class Resources;

class TextTable {
 public:
  static constexpr std::size_t kLanguageCount = 12;
  // The language names, in the column order of the text files.
  static constexpr std::array<std::string_view, kLanguageCount> kLanguages = {
      "English",    "German", "Portuguese", "Spanish",           "Italian",
      "Russian",    "Korean", "Japanese",   "ChineseSimplified", "ChineseTraditional",
      "Vietnamese", "Turkish"};
  static constexpr int kEnglish = 0;

  // The toolkit's table, one per process.
  static TextTable& Instance();

  // Index into kLanguages, or -1 for a name that is not one of them.
  static int LanguageIndex(std::string_view name);

  // Switches the current language; keyed labels show the new texts from their next use. An unknown name
  // selects English, logs a warning and returns false.
  bool SetLanguage(std::string_view name);
  const std::string& Language() const { return language_; }
  int LanguageIndex() const { return languageIndex_; }

  // The text of `key` in the current language. An empty cell falls back to English (with a warning, once
  // per key and language); a missing key gives the key itself (and a warning, once per key).
  const std::string& Get(std::string_view key);
  const std::string& Get(std::string_view key, int language);
  bool Has(std::string_view key) const;

  // Adds or replaces one text (tools and tests).
  void Set(std::string_view key, std::string_view language, std::string_view text);

  // Merges a text file: a header "Key,English,German,..." (language columns in any order), then one key per
  // line; CSV quoting (quoted cells may hold commas, line breaks and doubled quotes), and the two characters
  // \n in a text stand for a line break. Returns the errors, each naming the file and line: a malformed line,
  // an unknown language column, a key already present (the first text stays). Good lines load regardless.
  std::vector<std::string> LoadCsv(std::string_view text, std::string_view fileName);
  // Merges every *.csv directly under the resource folder `folder` ("text"), in file name order.
  std::vector<std::string> LoadFolder(const Resources& resources, std::string_view folder = "text");

  // Forgets every text and returns to English.
  void Clear();
  std::size_t Size() const { return entries_.size(); }
  // Changes whenever what a key resolves to may have changed (language or contents).
  std::uint32_t Revision() const { return revision_; }

 private:
  struct Entry {
    std::array<std::string, kLanguageCount> texts;
    std::string file;
    int line = 0;
    std::uint16_t warnedEmpty = 0;  // languages whose empty text was reported, by bit
  };

  TextMap<Entry> entries_;
  std::unordered_set<std::string, TextHash, std::equal_to<>> missing_;  // keys already warned about
  std::string language_ = "English";
  int languageIndex_ = kEnglish;
  std::uint32_t revision_ = 1;
};

// Puts `value` where a text says "{0}" (the texts' one placeholder); false when it has none.
bool FillIn(std::string& text, std::string_view value);

}  // namespace pellmoor
