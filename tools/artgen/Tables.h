// Reads the rows of the game's comma-separated tables that the pictures depend on: every monster and
// item name gets its own pictures, so a renamed row needs no change here.
#pragma once

#include <string>
#include <vector>

namespace pellmoor::artgen {

// Splits a table text into rows of cells: cells are separated by commas, a cell may be quoted (a pair
// of double quotes inside stands for one), a carriage return before the line feed is dropped.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text);

struct MonsterRow {
  int index = 0;  // 0-based row: the monster of level index + 1
  int id = 0;
  std::string name;
};

struct ItemRow {
  int id = 0;
  std::string name;
  int type = 0;  // 1 weapon, 2 armor, 3 helmet, 4 pants, 5 shield, 6 shoes, 7 gloves
  int subtype = 0;
};

struct FoodRow {
  int id = 0;
  std::string name;
};

struct Tables {
  std::vector<MonsterRow> monsters;
  std::vector<ItemRow> items;
  std::vector<FoodRow> foods;
  std::vector<std::string> warnings;  // rows that were skipped, and why
};

// A name becomes a file name: it must be a plain name (no path separators, no "..", no control
// characters). Other names are refused so that table text can never point a file elsewhere.
bool SafeName(const std::string& name);

// Reads monster.csv, item.csv and food.csv from `dir`; a missing file yields no rows and a warning.
Tables LoadTables(const std::string& dir);

}  // namespace pellmoor::artgen
