/*
 * Holds the game's texts by key and language, fills them from CSV and hands them out with
 * fallbacks. LoadFolder passes each CSV file to LoadCsv, which pulls records from a scanner, maps
 * the header's columns to language indexes and stores one entry per key. Get answers from those
 * entries, then from the English text, then with the key itself. Changes to the texts or the
 * language raise a shared revision number, by which holders of a text can tell that theirs is out
 * of date. Bad input is collected as error lines while the good rows are kept.
 */
#include "platform/ui/TextTable.h"

#include <algorithm>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace pellmoor {
namespace {

// One record of a CSV text: its cells and the line it starts on.
struct Record {
  std::vector<std::string> cells;
  int line = 0;
};

// Splits a CSV text into records, keeping its position and line count between calls. It holds
// views and a reference, so the text, the file name and the error list must outlive it.
class CsvLineScanner {
 public:
  CsvLineScanner(std::string_view text, std::string_view file, std::vector<std::string>& errors)
      : text_(text), file_(file), errors_(errors) {
    if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);  // a byte order mark from an editor
  }

  // Reads the next record; false at the end of the text. A malformed record is reported, skipped, and
  // reading goes on with the next line.
  bool Next(Record& out, bool& malformed) {
    out.cells.clear();
    malformed = false;
    // A line break at the very end of the text yields no extra record, while a final comma still
    // yields an empty last cell.
    if (pos_ >= text_.size()) return false;
    out.line = line_;
    std::string cell;
    while (true) {
      cell.clear();
      // A quote opens a quoted cell only as its first character; further on in a plain cell it is
      // kept as written.
      if (pos_ < text_.size() && text_[pos_] == '"') {
        const int quoteLine = line_;
        ++pos_;
        bool closed = false;
        while (pos_ < text_.size()) {
          const char c = text_[pos_++];
          if (c == '"') {
            // A doubled quote inside quotes is one quote character: "a ""b""" reads as a "b".
            if (pos_ < text_.size() && text_[pos_] == '"') {
              cell += '"';
              ++pos_;
            } else {
              closed = true;
              break;
            }
          } else {
            // Line breaks inside quotes belong to the cell but must still be counted, or later
            // errors would name the wrong line.
            if (c == '\n') ++line_;
            cell += c;
          }
        }
        // The search for the closing quote has used up the whole text, so the next call returns
        // false. The error names the line where the quote opened.
        if (!closed) {
          Error(quoteLine, "a quoted text is never closed");
          malformed = true;
          return true;
        }
        if (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n' && text_[pos_] != '\r') {
          Error(line_, "text after the closing quote of a cell");
          malformed = true;
          SkipLine();
          return true;
        }
      } else {
        while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\n') cell += text_[pos_++];
        // Drops the first half of a "\r\n" ending; a "\r" elsewhere in a plain cell stays part of
        // it.
        if (!cell.empty() && cell.back() == '\r' && (pos_ >= text_.size() || text_[pos_] == '\n'))
          cell.pop_back();
      }
      out.cells.push_back(cell);
      if (pos_ >= text_.size()) return true;
      if (text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      // The end of the line: "\r\n", "\n" or a lone "\r".
      if (text_[pos_] == '\r') ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
      ++line_;
      return true;
    }
  }

  // Public so that LoadCsv can add its own findings to the same list, in the form file:line:
  // message.
  void Error(int line, std::string_view what) {
    errors_.push_back(std::string(file_) + ":" + std::to_string(line) + ": " + std::string(what));
  }

 private:
  // Stops after the next line break without regard to quotes, so a quoted cell spanning lines is
  // cut there.
  void SkipLine() {
    while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    if (pos_ < text_.size()) {
      ++pos_;
      ++line_;
    }
  }

  std::string_view text_;
  std::string_view file_;
  std::vector<std::string>& errors_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// The two characters backslash and n stand for a line break in a text.
std::string Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Also true for a row of bare commas, which LoadCsv then skips like a blank line.
bool AllEmpty(const std::vector<std::string>& cells) {
  return std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); });
}

}  // namespace

TextTable& TextTable::Instance() {
  static TextTable table;
  return table;
}

// The match is exact, case included. The index is also the position of the language's text in an
// entry.
int TextTable::LanguageIndex(std::string_view name) {
  for (std::size_t i = 0; i < kLanguages.size(); ++i)
    if (kLanguages[i] == name) return static_cast<int>(i);
  return -1;
}

bool TextTable::SetLanguage(std::string_view name) {
  int index = LanguageIndex(name);
  const bool known = index >= 0;
  if (!known) {
    log::Warning("text table: unknown language '" + std::string(name) + "', using English");
    index = kEnglish;
  }
  // Choosing the language already in use leaves the revision alone, so nobody refreshes for
  // nothing.
  if (index != languageIndex_) {
    languageIndex_ = index;
    language_ = kLanguages[static_cast<std::size_t>(index)];
    ++revision_;
  }
  return known;
}

const std::string& TextTable::Get(std::string_view key) { return Get(key, languageIndex_); }

// The result refers to a string inside the table, so Clear ends its life, and a missing key's
// string goes when that key is added.
const std::string& TextTable::Get(std::string_view key, int language) {
  if (auto it = entries_.find(key); it != entries_.end()) {
    const auto& texts = it->second.texts;
    if (language < 0 || language >= static_cast<int>(kLanguageCount)) language = kEnglish;
    const std::string& text = texts[static_cast<std::size_t>(language)];
    if (!text.empty()) return text;
    // The English text stands in, said once for each key and language.
    const auto bit = static_cast<std::uint16_t>(1u << language);
    // Each language has its own bit in the mask: index 3 tests and sets the value 8.
    if (language != kEnglish && !(it->second.warnedEmpty & bit)) {
      it->second.warnedEmpty |= bit;
      log::Warning("text table: '" + std::string(key) + "' has no " +
                   std::string(kLanguages[static_cast<std::size_t>(language)]) +
                   " text; the English one is shown");
    }
    // May itself be empty, in which case no warning is given.
    return texts[kEnglish];
  }
  // The key is shown in place of its text. Keeping a copy in the set gives the reference something
  // to point to and limits the warning to one per key.
  auto missing = missing_.find(key);
  if (missing == missing_.end()) {
    missing = missing_.emplace(key).first;
    log::Warning("text table: no text for the key '" + std::string(key) + "'");
  }
  return *missing;
}

bool TextTable::Has(std::string_view key) const { return entries_.find(key) != entries_.end(); }

// Replaces a text that is already there, unlike LoadCsv, and stores it as given, without turning
// backslash and n into a line break.
void TextTable::Set(std::string_view key, std::string_view language, std::string_view text) {
  int index = LanguageIndex(language);
  if (index < 0) {
    log::Warning("text table: unknown language '" + std::string(language) + "'");
    return;
  }
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
  it->second.texts[static_cast<std::size_t>(index)] = std::string(text);
  missing_.erase(std::string(key));
  ++revision_;
}

std::vector<std::string> TextTable::LoadCsv(std::string_view text, std::string_view fileName) {
  std::vector<std::string> errors;
  CsvLineScanner reader(text, fileName, errors);
  Record record;
  bool malformed = false;

  // The header: the first line that is not empty.
  std::vector<int> columns;  // language index per column after the key, -1 to ignore
  bool haveHeader = false;
  while (!haveHeader && reader.Next(record, malformed)) {
    // Without a readable header the columns have no languages, so no row could be placed.
    if (malformed) return errors;
    if (AllEmpty(record.cells)) continue;
    haveHeader = true;
    if (record.cells[0] != "Key") {
      reader.Error(record.line, "the first line must be the header Key,English,German,...");
      return errors;
    }
    for (std::size_t i = 1; i < record.cells.size(); ++i) {
      const int lang = LanguageIndex(record.cells[i]);
      if (lang < 0) {
        reader.Error(record.line, "unknown language column '" + record.cells[i] + "'");
      } else if (std::find(columns.begin(), columns.end(), lang) != columns.end()) {
        reader.Error(record.line, "the language column '" + record.cells[i] + "' appears twice");
        // The placeholder keeps positions aligned: the header Key,English,English,German gives
        // English, -1, German, and cell 3 of a row still finds its language at index 2.
        columns.push_back(-1);
        continue;
      }
      columns.push_back(lang);
    }
  }
  if (!haveHeader) {
    reader.Error(1, "no header line");
    return errors;
  }

  bool changed = false;
  while (reader.Next(record, malformed)) {
    if (malformed) continue;
    if (AllEmpty(record.cells)) continue;
    while (record.cells.size() > columns.size() + 1 && record.cells.back().empty()) record.cells.pop_back();
    const std::string& key = record.cells[0];
    if (key.empty()) {
      reader.Error(record.line, "a line without a key");
      continue;
    }
    // Two language columns allow three cells; empty extras were removed above. A shorter row is
    // accepted, and its absent texts stay empty for Get to replace with English.
    if (record.cells.size() > columns.size() + 1) {
      reader.Error(record.line, "the key '" + key + "' has " + std::to_string(record.cells.size() - 1) +
                                    " texts but the header names " + std::to_string(columns.size()) +
                                    " languages");
      continue;
    }
    // The first entry wins, also across files, since every load adds to the same entries.
    if (auto it = entries_.find(key); it != entries_.end()) {
      reader.Error(record.line, "duplicate key '" + key + "' (first at " + it->second.file + ":" +
                                    std::to_string(it->second.line) + ")");
      continue;
    }
    Entry entry;
    entry.file = std::string(fileName);
    entry.line = record.line;
    for (std::size_t i = 1; i < record.cells.size(); ++i) {
      const int lang = columns[i - 1];
      if (lang >= 0) entry.texts[static_cast<std::size_t>(lang)] = Unescape(record.cells[i]);
    }
    missing_.erase(key);
    entries_.emplace(key, std::move(entry));
    changed = true;
  }
  // Raised once for the whole load, however many rows it added.
  if (changed) ++revision_;
  return errors;
}

std::vector<std::string> TextTable::LoadFolder(const Resources& resources, std::string_view folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> errors;
  const fs::path dir = fs::path(resources.Root()) / fs::path(folder);
  std::error_code ec;
  // The error code overload turns an unreadable path into a reported line instead of an exception.
  if (!fs::is_directory(dir, ec)) {
    errors.push_back(dir.string() + ": no text folder");
    return errors;
  }
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file(ec) && e.path().extension() == ".csv")
      names.push_back(e.path().filename().string());
  // Directory order is unspecified; sorting fixes which file comes first and so which of two
  // duplicate keys is kept.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string relative = std::string(folder) + "/" + name;
    auto more = LoadCsv(resources.ReadText(relative), relative);
    errors.insert(errors.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return errors;
}

// The revision goes on counting instead of restarting, so a number remembered from before cannot
// match by chance.
void TextTable::Clear() {
  entries_.clear();
  missing_.clear();
  languageIndex_ = kEnglish;
  language_ = kLanguages[kEnglish];
  ++revision_;
}

// Fills one placeholder per call: "{0} of {0}" with 3 becomes "3 of {0}". Returns false, with the
// text untouched, when there is none.
bool FillIn(std::string& text, std::string_view value) {
  const std::size_t at = text.find("{0}");
  if (at == std::string::npos) return false;
  text.replace(at, 3, value);
  return true;
}

}  // namespace pellmoor
