/*
 * Turns the game's comma-separated files into typed records. A file is read whole and split by
 * CsvGrid, then LoadRows gives each line to a fill function that picks its fields by column number
 * through a RowReader. The first fault throws a TableError naming the place, so a loader never
 * returns a partly filled table. The Find functions then search the loaded items from the front.
 */
#include "core/DataTables.h"

#include <fstream>
#include <limits>
#include <sstream>

namespace pellmoor {

namespace {

std::string Describe(const std::string& table, int row, int column, const std::string& problem) {
  std::ostringstream out;
  out << "table '" << table << "'";
  if (row >= 0) out << ", row " << row << " (line " << row + 1 << ")";
  if (column >= 0) out << ", column " << column;
  out << ": " << problem;
  return out.str();
}

// A cell's text fit for a message: at most 40 bytes and no control characters.
std::string Shown(const std::string& cell) {
  std::string out = cell.substr(0, 40);
  // The cast matters where char is signed: bytes from 0x80 up would be negative, and so taken for
  // control characters.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return cell.size() > 40 ? out + "..." : out;
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal integer with an optional sign and blanks around it; false when the text is anything else or
// does not fit in an int.
bool ParseInt(std::string_view text, int& value) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  bool negative = false;
  // Steps past one sign at most, so "+-5" fails at the digit check.
  if (begin < end && (text[begin] == '+' || text[begin] == '-')) negative = text[begin++] == '-';
  // Nothing is left of an empty cell, a blank one or a lone sign.
  if (begin == end) return false;
  long long magnitude = 0;
  for (size_t i = begin; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    magnitude = magnitude * 10 + (text[i] - '0');
    // Checked after each digit, so the sum cannot overflow however long the text is. The limit is
    // one above the largest int to let "-2147483648" through.
    if (magnitude > 2147483648LL) return false;
  }
  const long long signedValue = negative ? -magnitude : magnitude;
  // Catches the one value the loop lets by: "2147483648" without a minus.
  if (signedValue > std::numeric_limits<int>::max()) return false;
  value = static_cast<int>(signedValue);
  return true;
}

// Reads the cells of one row and names the place of any fault.
class RowReader {
 public:
  // Keeps references to the grid and the table name, so both must outlive the reader.
  RowReader(const CsvGrid& grid, const std::string& table, int row) : grid_(grid), table_(table), row_(row) {}

  int Int(int column, const char* field) const {
    const std::string* cell = grid_.Cell(column, row_);
    // Null means the line ended before this column. A cell that is there but empty fails in
    // ParseInt instead, as not an integer.
    if (!cell) throw TableError(table_, row_, column, std::string(field) + " is missing");
    int value = 0;
    if (!ParseInt(*cell, value)) {
      throw TableError(table_, row_, column,
                       std::string(field) + " '" + Shown(*cell) + "' is not an integer");
    }
    return value;
  }

  std::string Text(int column, const char* field) const {
    const std::string* cell = grid_.Cell(column, row_);
    // Unlike Int, an empty cell is accepted here and gives an empty string.
    if (!cell) throw TableError(table_, row_, column, std::string(field) + " is missing");
    return *cell;
  }

 private:
  const CsvGrid& grid_;
  const std::string& table_;
  int row_;
};

template <class Record, class Fill>
std::vector<Record> LoadRows(const CsvGrid& grid, std::string_view tableName, Fill fill) {
  const std::string table(tableName);
  // Counts every line, the first included, so a heading line would be read as data. A line feed at
  // the end of the text adds an empty line, whose first field is then reported missing.
  const int count = grid.RowUpperBound();
  std::vector<Record> records(static_cast<size_t>(count));
  for (int row = 0; row < count; ++row) fill(RowReader(grid, table, row), records[static_cast<size_t>(row)]);
  return records;
}

}  // namespace

TableError::TableError(std::string table, int row, int column, const std::string& problem)
    : std::runtime_error(Describe(table, row, column, problem)),
      table_(std::move(table)),
      row_(row),
      column_(column) {}

std::vector<MonsterProperty> LoadMonsterData(const CsvGrid& grid, std::string_view table) {
  return LoadRows<MonsterProperty>(grid, table, [](const RowReader& r, MonsterProperty& m) {
    // Fields are read in column order, so the error names the leftmost faulty cell of the row.
    m.id = r.Int(0, "id");
    m.name = r.Text(1, "name");
    m.level = r.Int(2, "level");
    m.atk = r.Int(3, "atk");
    m.p_def = r.Int(4, "p_def");
    m.m_def = r.Int(5, "m_def");
    m.hp = r.Int(6, "hp");
    m.drop_money = r.Int(7, "drop_money");
    m.up_money = r.Int(8, "up_money");
    // The paths come from the name alone: "bat" gives "texture/monster/bat_1" and
    // "texture/monster/bat_2".
    m.texture1Path = "texture/monster/" + m.name + "_1";
    m.texture2Path = "texture/monster/" + m.name + "_2";
  });
}

std::vector<ITEM> LoadItemData(const CsvGrid& grid, std::string_view table) {
  return LoadRows<ITEM>(grid, table, [](const RowReader& r, ITEM& item) {
    item.id = r.Int(0, "id");
    item.name = r.Text(1, "name");
    item.type = r.Int(2, "type");
    item.subtype = r.Int(3, "subtype");
    item.data1 = r.Int(4, "data1");
    item.data2 = r.Int(5, "data2");
    item.data3 = r.Int(6, "data3");
    item.data4 = r.Int(7, "data4");
    item.data5 = r.Int(8, "data5");
    item.data6 = r.Int(9, "data6");
    item.price = r.Int(10, "price");
    // The options have no column in the table, so a loaded item starts with none.
    item.option1 = 0;
    item.option2 = 0;
    item.itemTexturePath = "texture/item/" + item.name;
  });
}

std::vector<CharacterProperty> LoadCharacterData(const CsvGrid& grid, std::string_view table) {
  return LoadRows<CharacterProperty>(grid, table, [](const RowReader& r, CharacterProperty& c) {
    c.level = r.Int(0, "level");
    c.p_atk = r.Int(1, "p_atk");
    c.strMoney = r.Int(2, "strMoney");
    c.speed = r.Int(3, "speed");
    c.dexMoney = r.Int(4, "dexMoney");
    c.m_atk = r.Int(5, "m_atk");
    c.intMoney = r.Int(6, "intMoney");
    c.hp = r.Int(7, "hp");
    c.hpMoney = r.Int(8, "hpMoney");
  });
}

std::vector<FoodProperty> LoadFoodData(const CsvGrid& grid, std::string_view table) {
  return LoadRows<FoodProperty>(grid, table, [](const RowReader& r, FoodProperty& f) {
    f.id = r.Int(0, "id");
    f.name = r.Text(1, "name");
    f.createType = r.Int(2, "createType");
    f.dropType = r.Int(3, "dropType");
    f.score = r.Int(4, "score");
    f.foodTexturePath = "texture/food/" + f.name;
  });
}

std::vector<int> LoadRebirthPrices(const CsvGrid& grid, std::string_view table) {
  if (grid.RowUpperBound() == 0) throw TableError(std::string(table), 0, 0, "the table has no row");
  std::vector<int> prices;
  for (const auto& [done, gems] : LoadRows<std::pair<int, int>>(grid, table, [&](const RowReader&r, auto&p) {
         p = {r.Int(0, "rebirths"), r.Int(1, "gems")};
       })) {
    // `prices.size()` is the index of the row being checked, so a price's index equals its rebirth
    // count. Rows 0, 1, 3 fail at row 2.
    if (done != static_cast<int>(prices.size()))
      throw TableError(std::string(table), static_cast<int>(prices.size()), 0,
                       "the rows are not 0, 1, 2, ...");
    prices.push_back(gems);
  }
  return prices;
}

// Gives a copy the caller may change without touching the table.
ITEM FindItem(const std::vector<ITEM>& items, int id) { return FindItemRef(items, id); }

const ITEM& FindItemRef(const std::vector<ITEM>& items, int id) {
  // Static, so the reference returned for an unknown id stays valid after the call. With duplicate
  // ids the first item wins.
  static const ITEM kNone{};
  for (const ITEM& item : items) {
    if (item.id == id) return item;
  }
  return kNone;
}

const ITEM& FindItemByName(const std::vector<ITEM>& items, std::string_view name) {
  static const ITEM kNone{};
  for (const ITEM& item : items) {
    if (item.name == name) return item;
  }
  return kNone;
}

std::string ReadTableFile(const std::string& path) {
  // Binary mode keeps the bytes as they are, so carriage returns reach CsvGrid, where each ends a
  // cell.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TableError(path, -1, -1, "cannot open the file");
  std::ostringstream text;
  // For an empty file this sets the failure bit of `text`, not of `in`, so the result is an empty
  // string and no error.
  text << in.rdbuf();
  if (in.bad()) throw TableError(path, -1, -1, "cannot read the file");
  return text.str();
}

void DataTables::LoadFromFolder(const std::string& folder, bool withFood) {
  const auto load = [&](const char* file) { return CsvGrid::Split(ReadTableFile(folder + "/" + file)); };
  // Load into locals first so that a faulty table leaves the tables already held untouched.
  auto monsters = LoadMonsterData(load("monster.csv"), "monster.csv");
  auto items = LoadItemData(load("item.csv"), "item.csv");
  auto characters = LoadCharacterData(load("character.csv"), "character.csv");
  auto rebirth = LoadRebirthPrices(load("rebirth.csv"), "rebirth.csv");
  std::vector<FoodProperty> foods;
  if (withFood) foods = LoadFoodData(load("food.csv"), "food.csv");
  // Every load has succeeded by now, so the tables change together. References that FindItemRef
  // gave into the old `itemArray` must not be used after this.
  monsterArray = std::move(monsters);
  itemArray = std::move(items);
  charArray = std::move(characters);
  rebirthPrices = std::move(rebirth);
  // Without `withFood` the food table keeps what it held before.
  if (withFood) foodArray = std::move(foods);
}

}  // namespace pellmoor
