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
#include "progression/ShopManager.h"

namespace pellmoor::testing {
namespace {

std::string Trim(std::string s) {
  const auto b = s.find_first_not_of(' ');
  const auto e = s.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

struct Row {
  std::string action;
  std::vector<std::string> keys;
  std::vector<std::string> pad;  // the game controller's column
};

// "Q and E", "Space or J", "D-pad or left stick (held, it repeats)": the names in a cell.
std::vector<std::string> Names(std::string cell) {
  if (const auto paren = cell.find('('); paren != std::string::npos) cell = cell.substr(0, paren);
  for (const char* sep : {",", " or ", " and "})
    for (std::size_t at; (at = cell.find(sep)) != std::string::npos;)
      cell.replace(at, std::string(sep).size(), "|");
  std::vector<std::string> out;
  std::stringstream ks(cell);
  std::string k;
  while (std::getline(ks, k, '|'))
    if (!Trim(k).empty()) out.push_back(Trim(k));
  return out;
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
    Row row{cells[0], {}, {}};
    if (cells[1].find("mouse") == std::string::npos) row.keys = Names(cells[1]);
    if (cells.size() > 2) row.pad = Names(cells[2]);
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
        // The arrows walk the highlighted choice: here the pause window's.
        {"arrow keys",
         [this] {
           Gm().windows->ActivePause();
           Press(Key::Down);
           EXPECT_EQ(Gm().posPauseMenu, 1);
           Press(Key::Up);
           EXPECT_EQ(Gm().posPauseMenu, 0);
         }},
        // The window's own keys: the SDL back end acts on them (its events tests press them).
        {"F11", [] { EXPECT_EQ(SdlEvents::MapKey(SDLK_F11), Key::F11); }},
        {"F12", [] { EXPECT_EQ(SdlEvents::MapKey(SDLK_F12), Key::F12); }},
    };
  }
};

// The controller's column, pressed through the null back end's controller as a device would.
class PadTableTest : public ControlsTableTest {
 protected:
  void Plug() {
    events_.pad.Plug();
    Frames(1);
  }
  void Tap(PadButton b) {
    events_.pad.SetButton(b, true);
    Frames(1);
    events_.pad.SetButton(b, false);
    Frames(1);
  }
  void Pull(PadAxis a, float v) {
    events_.pad.SetAxis(a, v);
    Frames(1);
    events_.pad.SetAxis(a, 0);
    Frames(1);
  }
  std::map<std::string, std::function<void()>> PadChecks() {
    // A monster knocked up, then a direction: the air attack hits it.
    auto air = [this](const std::function<void()>& press) {
      MonsterManager& m = Fight();
      m.Knockback(1);
      Frames(8);
      ASSERT_FALSE(Hero().GetAirTargetMonster().empty()) << "the monster is up";
      const int hp = m.hp;
      press();
      EXPECT_LT(m.hp, hp);
      engine().GetTime().SetTimeScale(1);  // the hit's slow motion ends with the scene
      Start();
      PastTitle();
      Plug();
      // And in a window, the highlighted choice.
      Gm().windows->ActivePause();
      press();
      EXPECT_NE(Gm().posPauseMenu, 0);
    };
    return {
        {"A",
         [this] {
           ASSERT_EQ(Hero().GetState(), CharState::READY);
           Tap(PadButton::A);
           EXPECT_EQ(Hero().GetState(), CharState::MOVE);
           Gm().windows->ActivePause();
           Tap(PadButton::A);
           EXPECT_EQ(Gm().gameState, GameState::PLAY) << "resumes";
         }},
        {"X",
         [this] {
           Fight();
           events_.pad.SetButton(PadButton::X, true);
           Frames(2);
           EXPECT_TRUE(Ui("MainUI/ChargeBar").ActiveSelf()) << "holding it charges";
           events_.pad.SetButton(PadButton::X, false);
           Frames(1);
         }},
        {"Y",
         [this] {
           Fight();
           const int mp = Hero().GetCurMP();
           Tap(PadButton::Y);
           EXPECT_EQ(Hero().GetCurMP(), mp - Hero().mpCost);
         }},
        {"LT",
         [this] {
           Fight();
           Hero().SetCurHP(10);
           const int potions = Hero().GetHPPotion();
           Pull(PadAxis::LeftTrigger, 1);
           EXPECT_EQ(Hero().GetHPPotion(), potions - 1);
         }},
        {"Back",
         [this] {
           Fight();
           Hero().SetCurMP(0);
           const int potions = Hero().GetManaPotion();
           Tap(PadButton::Back);
           EXPECT_EQ(Hero().GetManaPotion(), potions - 1);
         }},
        {"RT",
         [this] {
           Fight();
           Gm().run.typeSpecial = 5;
           Pull(PadAxis::RightTrigger, 1);
           EXPECT_EQ(Gm().run.typeSpecial, 0);
         }},
        {"D-pad", [=, this] { air([this] { Tap(PadButton::DpadDown); }); }},
        {"left stick", [=, this] { air([this] { Pull(PadAxis::LeftY, -1); }); }},
        {"B",
         [this] {
           Tap(PadButton::B);
           EXPECT_TRUE(Ui("Pause").ActiveSelf());
           Tap(PadButton::B);
           EXPECT_FALSE(Ui("Pause").ActiveSelf());
         }},
        {"Start",
         [this] {
           Tap(PadButton::Start);
           EXPECT_TRUE(Ui("Pause").ActiveSelf());
           Tap(PadButton::Start);
           EXPECT_FALSE(Ui("Pause").ActiveSelf());
         }},
        {"LB",
         [this] {
           Gm().windows->OpenShop();
           Tap(PadButton::RightShoulder);
           const int tab = ShopTab();
           Tap(PadButton::LeftShoulder);
           EXPECT_EQ(ShopTab(), tab - 1);
         }},
        {"RB",
         [this] {
           Gm().windows->OpenShop();
           const int tab = ShopTab();
           Tap(PadButton::RightShoulder);
           EXPECT_EQ(ShopTab(), tab + 1);
         }},
    };
  }
  int ShopTab();
};

int PadTableTest::ShopTab() { return ShopManager::Instance()->GetTabType(); }

TEST_F(PadTableTest, EveryControllerButtonOfTheReadmesTableDoesWhatItsRowSays) {
  const std::vector<Row> rows = ReadControlsTable();
  const auto checks = PadChecks();
  int named = 0;
  for (const Row& row : rows)
    for (const std::string& name : row.pad) {
      SCOPED_TRACE(row.action + ": " + name);
      ++named;
      const auto check = checks.find(name);
      if (check == checks.end()) {
        ADD_FAILURE() << "the table names a control no one checks";
        continue;
      }
      engine().GetTime().SetTimeScale(1);  // a pause or a slow motion left by the check before
      Start();
      PastTitle();
      Plug();
      check->second();
      events_.pad.Unplug();
      Frames(1);
    }
  EXPECT_GE(named, 10) << "the controller's column was not found";
}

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
