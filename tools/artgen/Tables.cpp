/*
 * Loads the monster, item and food tables into records. LoadTables gives ReadTable one lambda per
 * file; ReadTable reads the text, splits it with ParseCsv and calls the lambda for each row. An
 * empty string from the lambda means the row was kept, and any other text becomes a warning. A bad
 * row or a missing file therefore costs only its own records, and loading goes on.
 */
#include "Tables.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pellmoor::artgen {

// Lines are cut before quotes are looked at, so a quoted cell cannot span lines. An empty line in
// the middle stays as an empty row, which keeps row numbers equal to line numbers for the
// warnings.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells;
    size_t i = 0;
    while (i < line.size()) {
      std::string cell;
      if (line[i] == '"') {
        ++i;
        while (i < line.size()) {
          // Two quotes in a row add one, and a single quote ends the cell: "a ""b""",c gives the
          // cells a "b" and c.
          if (line[i] == '"') {
            if (i + 1 < line.size() && line[i + 1] == '"') {
              cell += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          cell += line[i++];
        }
        while (i < line.size() && line[i] != ',') ++i;  // text after a closing quote is dropped
      } else {
        while (i < line.size() && line[i] != ',') cell += line[i++];
      }
      cells.push_back(cell);
      if (i < line.size() && line[i] == ',') {
        ++i;
        if (i == line.size()) break;  // a trailing comma adds no empty cell
      }
    }
    rows.push_back(std::move(cells));
    if (end == text.size()) break;
    pos = end + 1;
  }
  // A text ending in a line feed leaves an empty last row; it is no record.
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

bool SafeName(const std::string& name) {
  if (name.empty() || name.size() > 100 || name == "." || name == "..") return false;
  if (name.find("..") != std::string::npos) return false;
  // The bytes are read as unsigned so that those of UTF-8 letters, 128 and up, pass the test for
  // control characters.
  for (unsigned char c : name)
    if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
        c == '<' || c == '>' || c == '|')
      return false;
  return name.front() != ' ' && name.back() != ' ';
}

namespace {

bool ReadFile(const std::string& path, std::string* out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream ss;
  ss << f.rdbuf();
  *out = ss.str();
  return true;
}

// Takes a whole cell as a decimal number: "12" and "12 " pass, while "12a" and an empty cell fail
// and leave `out` untouched.
bool ToInt(const std::string& cell, int* out) {
  const char* s = cell.c_str();
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (end == s) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != '\0') return false;
  *out = int(v);
  return true;
}

// Reads one table; `fn` turns a row into a record or returns a reason to skip it.
template <typename Fn>
void ReadTable(const std::string& dir, const char* file, Tables& t, Fn&& fn) {
  std::string text;
  std::string path = dir + "/" + file;
  if (!ReadFile(path, &text)) {
    t.warnings.push_back(std::string(file) + ": not found at " + path + "; its pictures are not made");
    return;
  }
  auto rows = ParseCsv(text);
  for (size_t r = 0; r < rows.size(); ++r) {
    std::string why = fn(int(r), rows[r]);
    if (!why.empty()) t.warnings.push_back(std::string(file) + " line " + std::to_string(r + 1) + ": " + why);
  }
}

}  // namespace

Tables LoadTables(const std::string& dir) {
  Tables t;
  ReadTable(dir, "monster.csv", t, [&](int r, const std::vector<std::string>& c) -> std::string {
    MonsterRow m;
    // The index counts skipped rows too, so a bad row does not shift the level of the monsters
    // after it.
    m.index = r;
    if (c.size() < 2 || !ToInt(c[0], &m.id)) return "no monster id and name; row skipped";
    m.name = c[1];
    if (!SafeName(m.name)) return "the name \"" + m.name + "\" cannot name a picture; row skipped";
    t.monsters.push_back(m);
    return {};
  });
  ReadTable(dir, "item.csv", t, [&](int, const std::vector<std::string>& c) -> std::string {
    ItemRow it;
    // The size test comes first because the cells after it are read without a bounds check.
    if (c.size() < 4 || !ToInt(c[0], &it.id) || !ToInt(c[2], &it.type) || !ToInt(c[3], &it.subtype))
      return "no item id, name, type and subtype; row skipped";
    it.name = c[1];
    if (!SafeName(it.name)) return "the name \"" + it.name + "\" cannot name a picture; row skipped";
    t.items.push_back(it);
    return {};
  });
  ReadTable(dir, "food.csv", t, [&](int, const std::vector<std::string>& c) -> std::string {
    FoodRow f;
    if (c.size() < 2 || !ToInt(c[0], &f.id)) return "no food id and name; row skipped";
    f.name = c[1];
    if (!SafeName(f.name)) return "the name \"" + f.name + "\" cannot name a picture; row skipped";
    t.foods.push_back(f);
    return {};
  });
  return t;
}

}  // namespace pellmoor::artgen
