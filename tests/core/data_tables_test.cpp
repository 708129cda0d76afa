/*
 * Checks the loaders that turn table text into game records. The text goes through CsvGrid::Split
 * and then a Load function, which returns one record per line or stops with a TableError naming
 * the table, row and column. The lookups are tested on tables written inline, and DataTables on
 * the tables in the source tree, which it finds through PELLMOOR_SOURCE_DIR. Rows and columns
 * count from 0, and the tables have no heading line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DataTables.h"

namespace pellmoor {
namespace {

std::vector<MonsterProperty> Monsters(const std::string& text) {
  return LoadMonsterData(CsvGrid::Split(text));
}

TEST(LoadMonsterData, ReadsEveryColumnAndNamesTheTextures) {
  // Nine cells fill nine fields in order. The two texture paths are not in the table: they are
  // built from the name with _1 and _2 at the end.
  const auto monsters = Monsters("1000,Green Slime,1,5,0,0,20,3,100");
  ASSERT_EQ(monsters.size(), 1u);
  const MonsterProperty& m = monsters[0];
  EXPECT_EQ(m.id, 1000);
  EXPECT_EQ(m.name, "Green Slime");
  EXPECT_EQ(m.level, 1);
  EXPECT_EQ(m.atk, 5);
  EXPECT_EQ(m.p_def, 0);
  EXPECT_EQ(m.m_def, 0);
  EXPECT_EQ(m.hp, 20);
  EXPECT_EQ(m.drop_money, 3);
  EXPECT_EQ(m.up_money, 100);
  EXPECT_EQ(m.texture1Path, "texture/monster/Green Slime_1");
  EXPECT_EQ(m.texture2Path, "texture/monster/Green Slime_2");
}

TEST(LoadMonsterData, QuotedNamesKeepCommasAndLoseDoubledQuotes) {
  // The comma inside the quotes must not shift the columns, which the level read from the next
  // cell confirms.
  const auto monsters = Monsters("1000,\"Slime, the \"\"Big\"\"\",1,5,0,0,20,3,100");
  ASSERT_EQ(monsters.size(), 1u);
  EXPECT_EQ(monsters[0].name, "Slime, the \"Big\"");
  EXPECT_EQ(monsters[0].level, 1);
}

TEST(LoadMonsterData, AcceptsSignsBlanksAndWindowsLineEnds) {
  // Blanks around a number and one leading sign are accepted. The second row uses the largest and
  // smallest 32-bit integers, the last values that still fit; one further in either direction is
  // refused below.
  const auto monsters = Monsters("1000,A, 1 ,+5,-2,0,20,3,100\r\n1001,B,2,6,0,0,2147483647,-2147483648,1");
  ASSERT_EQ(monsters.size(), 2u);
  EXPECT_EQ(monsters[0].level, 1);
  EXPECT_EQ(monsters[0].atk, 5);
  EXPECT_EQ(monsters[0].p_def, -2);
  EXPECT_EQ(monsters[0].up_money, 100);  // the carriage return's empty cell is not read
  EXPECT_EQ(monsters[1].hp, 2147483647);
  EXPECT_EQ(monsters[1].drop_money, -2147483648);
}

TEST(LoadMonsterData, ThreeLinesAreThreeRecordsAndAFinalLineFeedIsAnError) {
  // No line feed after the last record: one there would make a fourth row, index 3, whose cell 0
  // is missing, and that is where the loader stops.
  const std::string table = "1000,A,1,5,0,0,20,3,100\n1001,B,2,6,0,0,25,3,110\n1002,C,3,7,0,0,30,4,120";
  EXPECT_EQ(Monsters(table).size(), 3u);
  try {
    Monsters(table + "\n");
    FAIL() << "a table ending in a line feed has a row without cells";
  } catch (const TableError& e) {
    EXPECT_EQ(e.row(), 3);
    EXPECT_EQ(e.column(), 0);
  }
}

struct BadCell {
  const char* what;
  std::string line;
  // The column the error must name, counted from 0.
  int column;
};

class MalformedMonsterRow : public testing::TestWithParam<BadCell> {};

TEST_P(MalformedMonsterRow, StopsWithTheTableRowAndColumn) {
  const BadCell& c = GetParam();
  // A good row comes first, so the faulty one is row 1 and an error that always named row 0 would
  // be noticed.
  const std::string text = "1000,A,1,5,0,0,20,3,100\n" + c.line;
  // Written as try and catch instead of EXPECT_THROW because the position and the message inside
  // the error are checked too.
  try {
    LoadMonsterData(CsvGrid::Split(text), "monster.csv");
    FAIL() << c.what << ": no error";
  } catch (const TableError& e) {
    EXPECT_EQ(e.table(), "monster.csv") << c.what;
    EXPECT_EQ(e.row(), 1) << c.what;
    EXPECT_EQ(e.column(), c.column) << c.what;
    const std::string message = e.what();
    EXPECT_NE(message.find("monster.csv"), std::string::npos) << message;
    EXPECT_NE(message.find("row 1"), std::string::npos) << message;
    EXPECT_NE(message.find("column " + std::to_string(c.column)), std::string::npos) << message;
  }
}

// The short row has cells 0 to 5, so reading stops at 6, the first one missing. The numbers
// 2147483648 and -2147483649 are each one outside the 32-bit range. 0x3E9 would be 1001, but only
// decimal digits count. The column is that of the cell that failed, not of the end of the row.
INSTANTIATE_TEST_SUITE_P(Cells, MalformedMonsterRow,
                         testing::Values(BadCell{"a word for the level", "1001,B,two,6,0,0,25,3,110", 2},
                                         BadCell{"a short row", "1001,B,2,6,0,0", 6},
                                         BadCell{"an empty cell", "1001,B,2,,0,0,25,3,110", 3},
                                         BadCell{"a number too large", "1001,B,2,6,0,0,2147483648,3,110", 6},
                                         BadCell{"a number too small", "1001,B,2,6,0,0,25,-2147483649,110",
                                                 7},
                                         BadCell{"two signs", "1001,B,2,+-6,0,0,25,3,110", 3},
                                         BadCell{"a blank inside the number", "1001,B,2,6,0,0,2 5,3,110", 6},
                                         BadCell{"a decimal point", "1001,B,2,6,0.5,0,25,3,110", 4},
                                         BadCell{"a sign alone", "1001,B,2,6,0,-,25,3,110", 5},
                                         BadCell{"a hexadecimal number", "0x3E9,B,2,6,0,0,25,3,110", 0},
                                         BadCell{"a missing name", "1001", 1}));

TEST(LoadItemData, ReadsTheColumnsAndLeavesTheOptionsAtZero) {
  // Eleven cells fill the id through the price. The two options have no column and must come out
  // as 0, not undefined.
  const auto items = LoadItemData(CsvGrid::Split("2000,Wooden Sword,1,0,5,10,1,5,1,3,0"));
  ASSERT_EQ(items.size(), 1u);
  const ITEM& i = items[0];
  EXPECT_EQ(i.id, 2000);
  EXPECT_EQ(i.name, "Wooden Sword");
  EXPECT_EQ(i.type, 1);
  EXPECT_EQ(i.subtype, 0);
  EXPECT_EQ(i.data1, 5);
  EXPECT_EQ(i.data2, 10);
  EXPECT_EQ(i.data3, 1);
  EXPECT_EQ(i.data4, 5);
  EXPECT_EQ(i.data5, 1);
  EXPECT_EQ(i.data6, 3);
  EXPECT_EQ(i.price, 0);
  EXPECT_EQ(i.option1, 0);
  EXPECT_EQ(i.option2, 0);
  EXPECT_EQ(i.itemTexturePath, "texture/item/Wooden Sword");
}

TEST(LoadCharacterData, ReadsTheNineColumnsInOrder) {
  const auto rows = LoadCharacterData(CsvGrid::Split("0,25,0,100,0,25,0,100,0\n1,33,1,105,2,34,3,145,4"));
  ASSERT_EQ(rows.size(), 2u);
  // The second row is checked because the first repeats 0, 25 and 100, which would hide columns
  // read in the wrong order.
  const CharacterProperty& c = rows[1];
  EXPECT_EQ(c.level, 1);
  EXPECT_EQ(c.p_atk, 33);
  EXPECT_EQ(c.strMoney, 1);
  EXPECT_EQ(c.speed, 105);
  EXPECT_EQ(c.dexMoney, 2);
  EXPECT_EQ(c.m_atk, 34);
  EXPECT_EQ(c.intMoney, 3);
  EXPECT_EQ(c.hp, 145);
  EXPECT_EQ(c.hpMoney, 4);
}

TEST(LoadFoodData, ReadsTheColumnsAndNamesTheTexture) {
  // The texture path is built from the name alone, without the number a monster's path has.
  const auto foods = LoadFoodData(CsvGrid::Split("1,Apple,0,4,500"));
  ASSERT_EQ(foods.size(), 1u);
  EXPECT_EQ(foods[0].id, 1);
  EXPECT_EQ(foods[0].name, "Apple");
  EXPECT_EQ(foods[0].createType, 0);
  EXPECT_EQ(foods[0].dropType, 4);
  EXPECT_EQ(foods[0].score, 500);
  EXPECT_EQ(foods[0].foodTexturePath, "texture/food/Apple");
}

TEST(LoadRebirthPrices, ReadsThePricesInOrderAndRefusesGapsAndAnEmptyTable) {
  // The first cell of each line must be the line's own index; only the second is kept, so a
  // price's place in the vector is its number.
  EXPECT_EQ(LoadRebirthPrices(CsvGrid::Split("0,20\n1,40\n2,80")), (std::vector<int>{20, 40, 80}));
  struct Case {
    const char* what;
    std::string text;
    int row;
  };
  // In the first case row 1 carries the number 2. The empty text still makes one line without
  // cells, so it fails at row 0 instead of giving an empty list.
  const Case cases[] = {
      {"a row skipped", "0,20\n2,80", 1}, {"not starting at 0", "1,20", 0}, {"no row", "", 0}};
  for (const Case& c : cases) {
    try {
      LoadRebirthPrices(CsvGrid::Split(c.text), "rebirth.csv");
      // ADD_FAILURE lets the loop go on to the other cases, where FAIL would leave the test.
      ADD_FAILURE() << c.what;
    } catch (const TableError& e) {
      EXPECT_EQ(e.table(), "rebirth.csv") << c.what;
      EXPECT_EQ(e.row(), c.row) << c.what;
    }
  }
}

TEST(FindItem, ReturnsACopyOfTheFirstMatchOrAnAllZeroRecord) {
  const auto items =
      LoadItemData(CsvGrid::Split("2000,Wooden Sword,1,0,5,10,1,5,1,3,0\n2001,Copper "
                                  "Sword,1,0,8,14,1,5,1,3,50\n2001,Twin,1,0,1,1,1,1,1,1,1"));
  // Id 2001 stands twice in the table, and the earlier line wins.
  ITEM found = FindItem(items, 2001);
  EXPECT_EQ(found.name, "Copper Sword");
  found.price = 999;
  EXPECT_EQ(FindItem(items, 2001).price, 50) << "the record is a copy";

  // An unknown id is no error: the caller gets a record with id 0 and empty texts, and has to
  // check for that.
  const ITEM missing = FindItem(items, 4242);
  EXPECT_EQ(missing.id, 0);
  EXPECT_TRUE(missing.name.empty());
  EXPECT_TRUE(missing.itemTexturePath.empty());
  EXPECT_EQ(missing.type + missing.subtype + missing.data1 + missing.data2 + missing.data3 + missing.data4 +
                missing.data5 + missing.data6 + missing.price + missing.option1 + missing.option2,
            0);

  // The name leads to the second item with id 2001, which a search by id does not return.
  EXPECT_EQ(FindItemByName(items, "Twin").id, 2001);
  EXPECT_EQ(FindItemByName(items, "Nothing").id, 0);
}

// The file is named in the message, since here no table text exists that could give a row or
// column.
TEST(ReadTableFile, AMissingFileIsAnErrorNamingIt) {
  try {
    ReadTableFile("/nonexistent/monster.csv");
    FAIL() << "no error";
  } catch (const TableError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/monster.csv"), std::string::npos);
  }
}

TEST(DataTables, AFaultyTableLeavesTheLoadedTablesUntouched) {
  DataTables tables;
  tables.LoadFromFolder(std::string(PELLMOOR_SOURCE_DIR) + "/assets/tables", true);
  const size_t monsters = tables.monsterArray.size();
  // The failing load runs on an object that already holds tables. The count taken before it shows
  // that they are not cleared or replaced when reading fails.
  EXPECT_THROW(tables.LoadFromFolder("/nonexistent"), TableError);
  EXPECT_EQ(tables.monsterArray.size(), monsters);
}

TEST(ShippedTables, LoadWithoutError) {
  DataTables tables;
  // ASSERT, because the checks below mean nothing if the tables did not load.
  ASSERT_NO_THROW(tables.LoadFromFolder(std::string(PELLMOOR_SOURCE_DIR) + "/assets/tables", true));
  EXPECT_FALSE(tables.monsterArray.empty());
  EXPECT_FALSE(tables.itemArray.empty());
  EXPECT_EQ(tables.charArray.size(), 21u);
  EXPECT_FALSE(tables.foodArray.empty());
  EXPECT_FALSE(tables.rebirthPrices.empty());
  // An unknown id would give type 0, so this also proves that item 2000 exists.
  EXPECT_EQ(tables.FindItem(2000).type, 1);
}

}  // namespace
}  // namespace pellmoor
