// The README's controls table, walked key by key on the shipped play scene: every key it names does what
// its row says, and a key the table names that this test does not know fails it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "combat/MonsterManager.h"
#include "platform/sdl/SdlEvents.h"

namespace pellmoor::testing {
namespace {

struct Row {
  std::string action;
  std::vector<std::string> keys;
};

std::string Trim(std::string s) {
  const auto b = s.find_first_not_of(' ');
  const auto e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The rows of the table under "## Controls", with the keys of its keyboard column ("Q and E",
// "Space or J", "Z (hold)"). The mouse row names no key.
std::vector<Row> ReadControlsTable() {
  std::ifstream in(std::string(PELLMOOR_SOURCE_DIR) + "/README.md");
  std::string line;
  bool inSection = false;
  std::vector<Row> rows;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) inSection = line == "## Controls";
    if (!inSection || line.rfind("| ", 0) != 0 || line.rfind("| Action", 0) == 0) continue;
    std::vector<std::string> cells;
    std::stringstream ss(line.substr(1));
    std::string cell;
    while (std::getline(ss, cell, '|')) cells.push_back(Trim(cell));
    if (cells.size() < 2) continue;
    Row row{cells[0], {}};
    std::string keys = cells[1];
    if (keys.find("mouse") != std::string::npos) continue;
    if (const auto paren = keys.find('('); paren != std::string::npos) keys = keys.substr(0, paren);
    for (const char* sep : {",", " or ", " and "})
      for (std::size_t at; (at = keys.find(sep)) != std::string::npos;)
        keys.replace(at, std::string(sep).size(), "|");
    std::stringstream ks(keys);
    std::string k;
    while (std::getline(ks, k, '|'))
      if (!Trim(k).empty()) row.keys.push_back(Trim(k));
    rows.push_back(row);
  }
  return rows;
}

class ControlsTableTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    Hand(0, 0);
    Start();
    PastTitle();
  }

  // The hero running, the world still, one monster in reach.
  MonsterManager& Fight() {
    Hero().charState = CharState::MOVE;
    Gm().bScroll = false;
    SceneObject* m = Gm().Pool(PoolId::Monster).pop();
    m->SetLocalPosition({100, -155, -3});
    m->SetLocalRotation(-180);
    m->SetLocalScale(GameManager::ObjectSize);
    auto* mm = m->Get<MonsterManager>();
    mm->SetData(Gm().monsterArray[0], 0);
    mm->hp = mm->hpMax = 100000;
    m->SetActive(true);
    return *mm;
  }

  void Hold(Key key, int frames) {
    engine().GetInput().SetKey(key, true);
    Frames(frames);
  }
  void Release(Key key) {
    engine().GetInput().SetKey(key, false);
    Frames(1);
  }

  // What each key of the table must do, by the name the table gives it.
  std::map<std::string, std::function<void()>> Checks() {
    auto attack = [this](Key key) {
      Fight();
      Hold(key, 1);
      EXPECT_TRUE(Ui("MainUI/ChargeBar").ActiveSelf()) << "holding it charges";
      Release(key);
    };
    auto lightning = [this](Key key) {
      Fight();
      const int mp = Hero().GetCurMP();
      Press(key);
      EXPECT_EQ(Hero().GetCurMP(), mp - Hero().mpCost);
    };
    return {
        {"Z",
         [this] {
           ASSERT_TRUE(Ui("GoButton").ActiveInScene());
           ASSERT_EQ(Hero().GetState(), CharState::READY);
           Press(Key::Z);
           EXPECT_EQ(Hero().GetState(), CharState::MOVE);
           EXPECT_TRUE(WorldScrolls());
         }},
        {"Space", [=] { attack(Key::Space); }},
        {"J", [=] { attack(Key::J); }},
        {"K", [=] { lightning(Key::K); }},
        {"V", [=] { lightning(Key::V); }},
        {"Q",
         [this] {
           Fight();
           Hero().SetCurHP(10);
           const int potions = Hero().GetHPPotion();
           Press(Key::Q);
           EXPECT_EQ(Hero().GetHPPotion(), potions - 1);
         }},
        {"E",
         [this] {
           Fight();
           Hero().SetCurMP(0);
           const int potions = Hero().GetManaPotion();
           Press(Key::E);
           EXPECT_EQ(Hero().GetManaPotion(), potions - 1);
         }},
        {"S",
         [this] {
           Fight();
           Gm().run.typeSpecial = 5;  // the full recovery
           Hero().SetCurHP(10);
           Press(Key::S);
           EXPECT_EQ(Gm().run.typeSpecial, 0);
           EXPECT_EQ(Hero().GetCurHP(), Hero().GetHPMax());
         }},
        {"Return",
         [this] {
           // Resumes from the pause, and says yes to the potion offer.
           Gm().windows->ActivePause();
           Press(Key::Return);
           EXPECT_FALSE(Ui("Pause").ActiveSelf());
           EXPECT_EQ(Gm().gameState, GameState::PLAY);
           Hero().SetGem(5);
           Gm().windows->ActiveBuyPotion();
           Press(Key::Return);
           EXPECT_EQ(Hero().GetGem(), 3);
           EXPECT_EQ(Gm().gameState, GameState::PLAY);
           // Nothing to confirm in play: nothing happens.
           Press(Key::Return);
           EXPECT_EQ(Gm().gameState, GameState::PLAY);
         }},
        {"Escape",
         [this] {
           Press(Key::Escape);
           EXPECT_TRUE(Ui("Pause").ActiveSelf());
           Press(Key::Escape);
           EXPECT_FALSE(Ui("Pause").ActiveSelf());
         }},
        // The window's own keys: the SDL back end acts on them (its events tests press them).
        {"F11", [] { EXPECT_EQ(SdlEvents::MapKey(SDLK_F11), Key::F11); }},
        {"F12", [] { EXPECT_EQ(SdlEvents::MapKey(SDLK_F12), Key::F12); }},
    };
  }
};

TEST_F(ControlsTableTest, EveryKeyOfTheReadmesTableDoesWhatItsRowSays) {
  const std::vector<Row> rows = ReadControlsTable();
  ASSERT_GE(rows.size(), 8u) << "the README's controls table was not found";
  const auto checks = Checks();
  for (const Row& row : rows)
    for (const std::string& key : row.keys) {
      SCOPED_TRACE(row.action + ": " + key);
      const auto check = checks.find(key);
      if (check == checks.end()) {
        ADD_FAILURE() << "the table names a key no one checks";
        continue;
      }
      // Each key on a fresh play scene.
      Start();
      PastTitle();
      check->second();
    }
}

}  // namespace
}  // namespace pellmoor::testing
