// What the game relies on in the shipped tables: the level indexing, the bosses and names the code looks
// for, stats that grow with level, the item lines the shop walks, and the stage-1 fairness of a new hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "core/DataTables.h"

namespace pellmoor {
namespace {

constexpr int kStoryRows = 120;
const char* const kBosses[12] = {"Skeleton Warrior", "Cycops",        "Death",         "Troll",
                                 "Mud Golem",        "Troll Captain", "Ettin",         "Horned Demon",
                                 "Gold Dragon",      "Green Dragon",  "Purple Dragon", "Red Dragon"};

class ShippedTablesContent : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    tables_ = new DataTables();
    tables_->LoadFromFolder(std::string(PELLMOOR_SOURCE_DIR) + "/assets/tables", true);
  }
  static void TearDownTestSuite() {
    delete tables_;
    tables_ = nullptr;
  }
  static const DataTables& T() { return *tables_; }
  static bool IsBossRow(int row) { return row < kStoryRows && row % 10 == 9; }

  static DataTables* tables_;
};
DataTables* ShippedTablesContent::tables_ = nullptr;

// Names are also picture names: letters and single spaces only, so every name maps to one file.
bool IsPictureName(const std::string& name) {
  if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == ' ' && name[i + 1] == ' ') return false;
    if (c != ' ' && !std::isalpha(c)) return false;
  }
  return true;
}

TEST_F(ShippedTablesContent, MonsterRowsAreIndexedByLevel) {
  const auto& m = T().monsterArray;
  ASSERT_GE(m.size(), static_cast<size_t>(kStoryRows));  // twelve stages; endless mode uses rows 30..62
  for (size_t k = 0; k < m.size(); ++k) {
    EXPECT_EQ(m[k].level, static_cast<int>(k) + 1) << "row " << k;
    EXPECT_EQ(m[k].id, 1000 + static_cast<int>(k))
        << "row " << k << ": the level shop finds rows by id - 1000";
  }
}

TEST_F(ShippedTablesContent, EveryStageEndsWithItsBossAndThePharaohWalksAmongTheOthers) {
  const auto& m = T().monsterArray;
  for (int s = 0; s < 12; ++s) EXPECT_EQ(m[s * 10 + 9].name, kBosses[s]) << "stage " << s + 1;
  int pharaohs = 0;
  for (int k = 0; k < kStoryRows; ++k) {
    if (m[k].name == "Pharaoh") {
      ++pharaohs;
      EXPECT_FALSE(IsBossRow(k)) << "the Pharaoh must be knocked into the air, which bosses never are";
    }
    if (!IsBossRow(k)) {
      EXPECT_EQ(m[k].name.find("Dragon"), std::string::npos) << m[k].name << ": only bosses count as dragons";
    }
  }
  EXPECT_EQ(pharaohs, 1);
}

TEST_F(ShippedTablesContent, MonsterNamesAreDistinctPictureNames) {
  std::set<std::string> seen;
  for (const auto& row : T().monsterArray) {
    EXPECT_TRUE(IsPictureName(row.name)) << "'" << row.name << "'";
    EXPECT_TRUE(seen.insert(row.name).second) << row.name << " appears twice";
  }
}

TEST_F(ShippedTablesContent, MonsterStatsGrowWithLevel) {
  const auto& m = T().monsterArray;
  const MonsterProperty* prev = nullptr;
  const MonsterProperty* prevBoss = nullptr;
  for (int k = 0; k < kStoryRows; ++k) {
    const MonsterProperty& r = m[k];
    EXPECT_GT(r.hp, 0) << r.name;
    EXPECT_GT(r.atk, 0) << r.name;
    EXPECT_GT(r.drop_money, 0) << r.name;
    EXPECT_GT(r.up_money, 0) << r.name;
    EXPECT_GE(r.p_def, 0) << r.name;
    EXPECT_GE(r.m_def, 0) << r.name;
    if (IsBossRow(k)) {
      // A boss outclasses its stage; bosses differ in how their patterns let hits through, so only their
      // attack and gold must grow from one boss to the next.
      for (int j = k - 9; j < k; ++j) {
        EXPECT_GE(r.atk, m[j].atk) << r.name << " vs " << m[j].name;
        EXPECT_GE(r.hp, 4 * m[j].hp) << r.name << " vs " << m[j].name;
        EXPECT_GT(r.drop_money, m[j].drop_money) << r.name << " vs " << m[j].name;
      }
      if (prevBoss) {
        EXPECT_GE(r.atk, prevBoss->atk) << r.name;
        EXPECT_GE(r.drop_money, prevBoss->drop_money) << r.name;
      }
      prevBoss = &r;
      continue;
    }
    if (prev) {
      EXPECT_GE(r.atk, prev->atk) << r.name << " after " << prev->name;
      EXPECT_GE(r.p_def, prev->p_def) << r.name << " after " << prev->name;
      EXPECT_GE(r.m_def, prev->m_def) << r.name << " after " << prev->name;
      EXPECT_GE(r.hp, prev->hp) << r.name << " after " << prev->name;
      EXPECT_GE(r.drop_money, prev->drop_money) << r.name << " after " << prev->name;
      EXPECT_GE(r.up_money, prev->up_money) << r.name << " after " << prev->name;
    }
    prev = &r;
  }
}

TEST_F(ShippedTablesContent, GoldDropsFitTheCoinCounter) {
  // A drop is split into at most nine decimal digits of coins. The largest artifact rates are +28 % gold
  // and +56 % chest gold; a chest pays up to twice (1.5 x drop_money + 1).
  for (const auto& r : T().monsterArray) {
    const double kill = r.level > 50 ? double(r.drop_money) * r.level / 50 : r.drop_money;
    EXPECT_LT(kill * 1.28, 1e9) << r.name;
    EXPECT_LT((2.0 * (1.5 * r.drop_money + 1) + 1) * 1.56 * 1.28, 1e9) << r.name;
  }
}

TEST_F(ShippedTablesContent, CharacterRowsMatchTheHerosStartingValuesAndGrow) {
  const auto& c = T().charArray;
  ASSERT_EQ(c.size(), 21u);
  // A new hero has normal attack 25, skill attack 25 and 100 HP before any table row is applied.
  EXPECT_EQ(c[0].p_atk, 25);
  EXPECT_EQ(c[0].m_atk, 25);
  EXPECT_EQ(c[0].hp, 100);
  for (size_t k = 0; k < c.size(); ++k) {
    EXPECT_EQ(c[k].level, static_cast<int>(k));
    if (k == 0) continue;
    EXPECT_GT(c[k].p_atk, c[k - 1].p_atk) << "level " << k;
    EXPECT_GT(c[k].m_atk, c[k - 1].m_atk) << "level " << k;
    EXPECT_GT(c[k].hp, c[k - 1].hp) << "level " << k;
    for (int price : {c[k].strMoney, c[k].dexMoney, c[k].intMoney, c[k].hpMoney}) EXPECT_GT(price, 0);
    EXPECT_GE(c[k].strMoney, c[k - 1].strMoney);
    EXPECT_GE(c[k].dexMoney, c[k - 1].dexMoney);
    EXPECT_GE(c[k].intMoney, c[k - 1].intMoney);
    EXPECT_GE(c[k].hpMoney, c[k - 1].hpMoney);
  }
}

struct ItemLine {
  const char* what;
  int type;
  int storyStart;
  int endlessStart;  // 0: the slot is not worn in endless mode
  int optionBase;    // 0: flat option price
};

// The seven slots of each hero; pants, shield, shoes and gloves are shared by both heroes.
const ItemLine kLines[] = {
    {"Knight weapon", 1, 2000, 2011, 2000},
    {"Knight armor", 2, 2500, 2509, 2500},
    {"Knight helmet", 3, 2520, 2527, 2520},
    {"pants", 4, 2538, 0, 2538},
    {"shield", 5, 2558, 2560, 2558},
    {"shoes", 6, 2580, 2580, 2580},
    {"gloves", 7, 2591, 2591, 0},
    {"Sorcerer weapon", 1, 3000, 3011, 3000},
    {"Sorcerer armor", 2, 3500, 3509, 3500},
    {"Sorcerer helmet", 3, 3520, 3527, 3520},
};

TEST_F(ShippedTablesContent, ItemLinesRunOnConsecutiveIdsFromTheirStartIds) {
  const auto& items = T().itemArray;
  std::set<int> ids;
  for (const auto& item : items) EXPECT_TRUE(ids.insert(item.id).second) << "id " << item.id << " twice";

  for (const ItemLine& line : kLines) {
    const ITEM first = T().FindItem(line.storyStart);
    ASSERT_EQ(first.type, line.type) << line.what;
    // The line: consecutive ids of the slot's type. A story hero buys along it while the subtype stays
    // that of the start item; endless mode ignores the subtype.
    int last = line.storyStart;
    int storyLast = line.storyStart;
    bool storyOpen = true;
    int prevPrice = first.price;
    while (T().FindItem(last + 1).type == line.type) {
      const ITEM next = T().FindItem(last + 1);
      EXPECT_GT(next.price, prevPrice) << line.what << ": prices rise along the line at " << next.id;
      prevPrice = next.price;
      if (storyOpen && next.subtype == first.subtype) {
        storyLast = next.id;
      } else {
        storyOpen = false;
        EXPECT_NE(next.subtype, first.subtype) << line.what << ": the story part is one run at " << next.id;
      }
      ++last;
    }
    EXPECT_GE(last - line.storyStart + 1, 10) << line.what;
    if (line.type != 7) {
      EXPECT_GE(storyLast - line.storyStart + 1, 9) << line.what << ": story items";
    }
    if (line.endlessStart != 0) {
      EXPECT_GE(line.endlessStart, line.storyStart) << line.what;
      EXPECT_LT(line.endlessStart, last) << line.what << ": endless mode can still upgrade";
    }
  }
}

TEST_F(ShippedTablesContent, ItemValuesSuitTheirSlots) {
  for (const auto& item : T().itemArray) {
    EXPECT_TRUE(IsPictureName(item.name)) << "'" << item.name << "'";
    EXPECT_GE(item.type, 1) << item.name;
    EXPECT_LE(item.type, 7) << item.name;
    EXPECT_GE(item.price, 0) << item.name;
    EXPECT_GE(item.data3, 0) << item.name;
    EXPECT_LE(item.data3, item.data4) << item.name << ": option 1 range";
    EXPECT_GE(item.data5, 0) << item.name;
    EXPECT_LE(item.data5, item.data6) << item.name << ": option 2 range";
    if (item.type == 1) {
      EXPECT_GT(item.data1, 0) << item.name;
      EXPECT_LE(item.data1, item.data2) << item.name << ": attack range";
    } else if (item.type == 7) {
      EXPECT_EQ(item.data1, 0) << item.name << ": gloves add no defence, so they show none";
    } else {
      EXPECT_GT(item.data1, 0) << item.name << ": defence";
    }
  }
  std::set<std::string> names;
  for (const auto& item : T().itemArray) EXPECT_TRUE(names.insert(item.name).second) << item.name << " twice";
}

TEST_F(ShippedTablesContent, DamageAbsorptionNeverReachesAWholeHit) {
  // The hero loses (100 - helmet option 2 - shoes option 2) % of a hit; the best rolls must leave a loss.
  int helmet = 0, shoes = 0;
  for (const auto& item : T().itemArray) {
    if (item.type == 3) helmet = std::max(helmet, item.data6);
    if (item.type == 6) shoes = std::max(shoes, item.data6);
  }
  EXPECT_LE(helmet + shoes, 40);
}

TEST_F(ShippedTablesContent, OptionPricesRiseOneGemEverySixItems) {
  // The option price of a worn item is (id - first id of its line) / 6 + 1 gems.
  const auto price = [](int id, int base) { return (id - base) / 6 + 1; };
  for (int base : {2000, 3000}) {
    for (int id = base; id <= base + 6; ++id) {
      EXPECT_EQ(T().FindItem(id).type, 1) << id;
      EXPECT_EQ(T().FindItem(id).subtype, T().FindItem(base).subtype) << id << " is in the first line";
    }
    EXPECT_EQ(price(base + 5, base), 1);
    EXPECT_EQ(price(base + 6, base), 2);
  }
}

TEST_F(ShippedTablesContent, TheStartingEquipmentGivesTheHerosStartingDefence) {
  int def = 0;
  for (int id : {2500, 2520, 2538, 2558, 2580}) def += T().FindItem(id).data1;
  EXPECT_EQ(def, 20);
  for (int id : {2000, 2500, 2520, 2538, 2558, 2580, 2591, 3000, 3500, 3520}) {
    EXPECT_EQ(T().FindItem(id).price, 0) << id << ": worn from the start, never bought";
  }
}

TEST_F(ShippedTablesContent, ANewHeroCanClearTheFirstStage) {
  // The new Knight: STR 0, the starting sword, defence 20 and 100 HP. A hit on the hero takes
  // r + (atk - defence) with r below atk / 10; a swing does (attack - p_def) plus 1..5.
  const auto& m = T().monsterArray;
  const ITEM sword = T().FindItem(2000);
  const int atkLow = T().charArray[0].p_atk + sword.data1;
  EXPECT_GE(atkLow - m[0].p_def + 1, m[0].hp) << "the first monster falls to one swing";
  for (int k = 0; k < 9; ++k) {
    const int worst = std::max(1, m[k].atk / 10 - 1) + std::max(0, m[k].atk - 20);
    EXPECT_GE(100 / worst, 10) << m[k].name << " must take ten hits to kill the new hero";
    const int swing = std::max(0, atkLow - m[k].p_def) + 1;
    EXPECT_LE((m[k].hp + swing - 1) / swing, 4) << m[k].name << " falls to four swings at most";
  }
  const MonsterProperty& boss = m[9];
  const int bossHit = std::max(1, boss.atk / 10 - 1) + std::max(0, boss.atk - 20);
  EXPECT_GE(100 / bossHit, 5) << "the first boss needs at least five contacts to kill the new hero";
}

TEST_F(ShippedTablesContent, FoodsAreDistinct) {
  std::set<int> ids;
  std::set<std::string> names;
  ASSERT_FALSE(T().foodArray.empty());
  for (const auto& f : T().foodArray) {
    EXPECT_TRUE(ids.insert(f.id).second);
    EXPECT_TRUE(names.insert(f.name).second);
    EXPECT_TRUE(IsPictureName(f.name)) << f.name;
    EXPECT_GT(f.score, 0);
  }
}

}  // namespace
}  // namespace pellmoor
