// Every boss, stance by stance, against every kind of attack: one table per boss of what a single hit
// does as the game shows it (the boss's HP bar, the hero's HP, the stance a frame later). Each cell is a
// fresh boss brought into that stance the way play would bring it there.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "BossSceneFixture.h"

namespace pellmoor::testing {
namespace {

// The attacks of a cell's columns.
constexpr AttackType kColumns[] = {kSword, kLightning, kFireball, kPowerSword, kLaser, kExplosion, kBomb};
constexpr const char *kColumnNames[] = {"sword", "lightning", "fireball", "power sword",
                                        "laser", "explosion", "bomb"};

// How play brings a fresh boss into a stance: waiting, then hits (each frame-free, one frame after the
// last), or frames until the stance comes; `hp` first sets its HP for a threshold.
struct Reach {
  double wait = 0;
  std::vector<AttackType> hits;
  std::optional<BossState> until;
  int hp = 0;
};
Reach Nothing() { return {}; }
Reach Wait(double s) { return {s, {}, {}, 0}; }
Reach Hits(std::vector<AttackType> hits, double before = 0) { return {before, std::move(hits), {}, 0}; }
Reach Until(BossState s) { return {0, {}, s, 0}; }
Reach AtHp(int hp, std::vector<AttackType> hits) { return {0, std::move(hits), {}, hp}; }

struct Row {
  const char *stance;  // the stance the boss is brought into
  Reach reach;
  // Per column: D the boss loses HP, R only the hero does (reflected), H both, - neither; then, after a
  // '>', the stance a frame later when the hit changes it.
  std::vector<std::string> cells;
};

struct BossTable {
  const char *boss;
  std::vector<Row> rows;
};

class BossTableTest : public BossSceneFixture {
 protected:
  void SetUp() override {
    BossSceneFixture::SetUp();
    // A hero at the top levels, so that even a quartered hit shows on the bar.
    CharacterManager &hero = Hero();
    hero.SetStr(20);
    hero.SetInt(20);
    hero.SaveCharacterAll();
    hero.LoadData();
    hero.SetHPMax(100000000);
    hero.SetCurHP(100000000);
    Frames(1);
  }

  void Bring(BossManager &b, const Reach &r) {
    Seconds(r.wait);
    if (r.hp > 0) SetHp(b, r.hp);
    for (AttackType t : r.hits) Hit(b, t);
    if (!r.hits.empty()) Frames(1);
    if (r.until) WaitFor(b, *r.until);
  }
};

const std::vector<std::string> kAll(const std::string &cell) { return std::vector<std::string>(7, cell); }

const BossTable kTables[] = {
    {"Skeleton Warrior",
     {
         {"DEF", Nothing(), kAll("-")},
         {"ATK", Wait(5.05), kAll("->STUN")},
         {"STUN", Hits({kSword}, 5.5), kAll("D")},
     }},
    {"Cycops",
     {
         {"NORMAL", Nothing(), kAll("D")},
         {"STUN", AtHp(895000, {kFireball}),  // a tenth below the full HP: the hit stuns
          kAll("D")},
     }},
    {"Death",
     {
         {"W_SHILD", Nothing(), {"-", "-", "-", "->ATK", "->ATK", "-", "-"}},
         {"ATK", Hits({kLaser}), kAll("D")},
     }},
    {"Troll",
     {
         {"DEF", Nothing(), kAll("D")},
         {"NORMAL", Hits({kLightning, kLightning, kLightning, kLightning, kLightning}), kAll("D")},
     }},
    {"Mud Golem",
     {
         {"W_SHILD", Nothing(), kAll("D")},
         {"ATK", Hits({kLaser, kLaser, kLaser, kLaser, kLaser}), kAll("D")},
     }},
    {"Troll Captain",
     {
         {"W_SHILD", Nothing(), {"-", "-", "-", "->DEF", "->DEF", "-", "-"}},
         {"DEF", Hits({kLaser}), kAll("D")},
         {"NORMAL", Hits({kLaser, kLightning, kLightning, kLightning, kLightning, kLightning}), kAll("D")},
     }},
    {"Ettin",
     {
         {"B_SHILD", Until(BossState::B_SHILD), {"R", "D", "R", "-", "-", "-", "-"}},
         {"R_SHILD", Until(BossState::R_SHILD), {"D", "R", "D", "-", "-", "-", "-"}},
     }},
    {"Horned Demon",
     {
         {"ATK", Nothing(), {"-", "-", "-", "-", "-", "->STUN", "-"}},
         {"STUN", Hits({kExplosion}), {"-", "D", "-", "-", "-", "-", "-"}},
     }},
    {"Gold Dragon",
     {
         {"ATK", Nothing(), kAll("D")},
         {"CHARGE", Until(BossState::CHARGE), {"D", "D", "D", "D>ATK", "D>ATK", "D", "D"}},
         {"BREATH", Until(BossState::BREATH), {"D", "D", "D", "D>ATK", "D>ATK", "D", "D"}},
     }},
    {"Green Dragon",
     {
         {"ATK", Nothing(), kAll("D")},
         {"DEF", Wait(7.1), {"D", "D>NORMAL", "D", "D", "D", "D", "D"}},
         {"NORMAL", Hits({kLightning}, 7.1), kAll("D")},
     }},
    {"Purple Dragon",
     {
         {"P_SHILD", Nothing(), kAll("H")},
         {"ATK", Wait(7.1), {"-", "D", "-", "-", "-", "-", "-"}},
     }},
    {"Red Dragon",
     {
         {"M_SHILD", Nothing(), kAll("-")},
         {"NORMAL", Hits({kPowerSword, kLaser, kPowerSword}), kAll("D")},
     }},
};

std::string Observed(bool bossHurt, bool heroHurt) {
  if (bossHurt) return heroHurt ? "H" : "D";
  return heroHurt ? "R" : "-";
}

TEST_F(BossTableTest, EachStanceTakesEachAttackAsItsTableSays) {
  for (const BossTable &table : kTables) {
    for (const Row &row : table.rows) {
      ASSERT_EQ(row.cells.size(), std::size(kColumns)) << table.boss << " " << row.stance;
      for (std::size_t c = 0; c < std::size(kColumns); ++c) {
        const std::string where = std::string(table.boss) + " in " + row.stance + ", " + kColumnNames[c];
        BossManager &b = Boss(table.boss);
        Bring(b, row.reach);
        ASSERT_EQ(b.StanceName(), row.stance) << where << ": not reached";
        const float hp = HpFill(b);
        const int heroHp = HeroHp();
        Hit(b, kColumns[c]);
        const std::string effect = Observed(HpFill(b) < hp, HeroHp() < heroHp);
        Frames(1);
        const std::string &want = row.cells[c];
        const std::size_t arrow = want.find('>');
        EXPECT_EQ(effect, want.substr(0, arrow)) << where;
        EXPECT_EQ(b.StanceName(), arrow == std::string::npos ? row.stance : want.substr(arrow + 1)) << where;
        b.Object().SetActive(false);
        Frames(1);
      }
    }
  }
}

}  // namespace
}  // namespace pellmoor::testing
