// The data tables of the game (monsters, equipment items, attribute levels, foods, rebirth prices): their
// records, the loaders that turn a grid of cells into records, and the item lookup.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/CsvGrid.h"

namespace pellmoor {

// One monster level. Row k of the monster table is the monster of level k + 1.
struct MonsterProperty {
  int id = 0;
  std::string name;  // also the picture name
  int level = 0;
  int atk = 0;
  int p_def = 0;
  int m_def = 0;
  int hp = 0;
  int drop_money = 0;        // base gold of a kill, a decoration and a chest at this level
  int up_money = 0;          // gold price of raising the monster level to the next one in the shop
  std::string texture1Path;  // "texture/monster/" + name + "_1"
  std::string texture2Path;  // "texture/monster/" + name + "_2"
};

// One equipment item.
struct ITEM {
  int id = 0;
  std::string name;  // also the picture name
  int type = 0;      // slot: 1 weapon, 2 armor, 3 helmet, 4 pants, 5 shield, 6 shoes, 7 gloves
  int subtype = 0;   // a story line ends where the subtype changes
  int data1 = 0;     // weapon: lower attack bonus; other slots: defence
  int data2 = 0;     // weapon: upper attack bonus
  int data3 = 0;     // option 1 range
  int data4 = 0;
  int data5 = 0;  // option 2 range
  int data6 = 0;
  int price = 0;    // gold; 0 cannot be bought
  int option1 = 0;  // never read from the table: options live in the hero's save
  int option2 = 0;
  std::string itemTexturePath;  // "texture/item/" + name
};

// One attribute level (row k = level k, 0..20).
struct CharacterProperty {
  int level = 0;
  int p_atk = 0;     // normal attack at this STR level
  int strMoney = 0;  // gem price of raising STR to this level
  int speed = 0;     // kept with the DEX level; nothing reads it
  int dexMoney = 0;
  int m_atk = 0;  // skill attack at this INT level
  int intMoney = 0;
  int hp = 0;  // hit points at this END level
  int hpMoney = 0;
};

struct FoodProperty {
  int id = 0;
  std::string name;  // also the picture name
  int createType = 0;
  int dropType = 0;
  int score = 0;
  std::string foodTexturePath;  // "texture/food/" + name
};

// A table that cannot be loaded. The tables ship with the game, so this is a fault of the build: the
// scene refuses to start and the message names the table, the row and the column (both 0-based).
class TableError : public std::runtime_error {
 public:
  TableError(std::string table, int row, int column, const std::string& problem);
  const std::string& table() const { return table_; }
  int row() const { return row_; }
  int column() const { return column_; }

 private:
  std::string table_;
  int row_;
  int column_;
};

// Each loader reads RowUpperBound() records, row j into record j; `table` names the table in errors.
std::vector<MonsterProperty> LoadMonsterData(const CsvGrid& grid, std::string_view table = "monster");
std::vector<ITEM> LoadItemData(const CsvGrid& grid, std::string_view table = "item");
std::vector<CharacterProperty> LoadCharacterData(const CsvGrid& grid, std::string_view table = "character");
std::vector<FoodProperty> LoadFoodData(const CsvGrid& grid, std::string_view table = "food");
// The rebirth prices: row k holds k (the rebirths done) and the gems the next rebirth costs. A table with
// no row, or a row out of order, is a TableError.
std::vector<int> LoadRebirthPrices(const CsvGrid& grid, std::string_view table = "rebirth");

// A copy of the first item whose id matches; a record of zeros with no name when there is none.
ITEM FindItem(const std::vector<ITEM>& items, int id);
// The same lookup without a copy, for play's hot paths: the first match, or a shared all-zero record.
const ITEM& FindItemRef(const std::vector<ITEM>& items, int id);
// The same by name (the shop finds rows from the picture an item shows).
const ITEM& FindItemByName(const std::vector<ITEM>& items, std::string_view name);

// Reads a table file whole. A missing or unreadable file is a TableError naming the path (row and
// column -1).
std::string ReadTableFile(const std::string& path);

// The tables a scene holds. The play scene loads monsters, items and characters at start; the food
// table is loaded only on request.
struct DataTables {
  std::vector<MonsterProperty> monsterArray;
  std::vector<ITEM> itemArray;
  std::vector<CharacterProperty> charArray;
  std::vector<FoodProperty> foodArray;
  std::vector<int> rebirthPrices;

  // Loads "monster.csv", "item.csv", "character.csv" and "rebirth.csv" from `folder` (and "food.csv"
  // when asked).
  void LoadFromFolder(const std::string& folder, bool withFood = false);

  ITEM FindItem(int id) const { return pellmoor::FindItem(itemArray, id); }
  ITEM FindItem(std::string_view name) const { return FindItemByName(itemArray, name); }
};

}  // namespace pellmoor
