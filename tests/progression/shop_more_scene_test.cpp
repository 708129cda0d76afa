// The shop window on the real play scene: where closing it leads, its press-and-hold tooltips, the
// monster-level panel behind its own tab, and the fonts of its texts outside English.
#include <gtest/gtest.h>

#include <string>

#include "combat/CharacterManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Render.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/Tooltip.h"
#include "play/GameManager.h"
#include "play/GameSceneFixture.h"
#include "play/PlayWindows.h"
#include "play/RunFinish.h"
#include "progression/ShopManager.h"

namespace pellmoor::testing {
namespace {

class ShopMoreSceneTest : public GameSceneFixture {
 protected:
  ~ShopMoreSceneTest() override {
    engine().App().SetSystemLanguage("English");
    TextTable::Instance().SetLanguage("English");
  }

  GameManager& Begin(std::int64_t gold = 0, bool endless = false) {
    Hand(0, 0, endless);
    SecurePrefs::SetString(prefkeys::SlotKey(0, prefkeys::slot::kGameState), prefkeys::kGameStateContinue);
    SecurePrefs::SetLong(prefkeys::SlotKey(0, prefkeys::slot::kGold), gold);
    GameManager& gm = Start();
    Frames(2);
    return gm;
  }
  void Touch(SceneObject& o, bool down) {
    ASSERT_TRUE(o.ActiveInScene()) << o.Name() << " is not shown";
    const Vec2 at = WorldToPixels(o.Position());
    if (down)
      engine().GetInput().TouchDown(0, at);
    else
      engine().GetInput().TouchUp(0, at);
    Frames(1);
  }
  void Tap(const std::string& path) {
    SceneObject& o = Ui(path);
    Touch(o, true);
    Touch(o, false);
  }
  // Holds a press on the object and returns what the tooltip shows meanwhile ("" when it shows nothing);
  // the release must hide it again.
  std::string Hold(const std::string& path) {
    SceneObject& o = Ui(path);
    Tooltip* tip = Tooltip::Instance();
    if (!tip) return "no tooltip";
    Touch(o, true);
    const std::string shown = tip->IsShown() ? tip->label->Text() : "";
    Touch(o, false);
    EXPECT_FALSE(tip->IsShown()) << path << ": the release hides the tooltip";
    return shown;
  }
  bool Tinted(const std::string& path, Color c) {
    const Color got = Ui(path).Get<Sprite>()->GetColor();
    return got.r == c.r && got.g == c.g && got.b == c.b;
  }
};

TEST_F(ShopMoreSceneTest, TheShopClosesToWhereItWasOpenedFrom) {
  GameManager& gm = Begin();
  // At the start of a run: the shop button beside the go button, and back to play.
  ASSERT_EQ(gm.gameState, GameState::PLAY);
  Tap("ShopButton");
  EXPECT_EQ(gm.gameState, GameState::SHOP);
  Tap("Shop/CloseButton");
  EXPECT_EQ(gm.gameState, GameState::PLAY) << "a run's start is not a game over";
  EXPECT_FALSE(Ui("Shop").ActiveSelf());
  EXPECT_FALSE(Ui("Gameover").ActiveInScene());
  Tap("GoButton");
  Frames(30);
  EXPECT_EQ(Hero().charState, CharState::MOVE) << "the run goes on";

  // From the game-over panel: back to the game over, whose panel still shows.
  gm.finish->GameOverSetData();
  Frames(240);  // past the panel's animation
  ASSERT_EQ(gm.gameState, GameState::GAMEOVER);
  Tap("Gameover/ShopButton");
  EXPECT_EQ(gm.gameState, GameState::SHOP);
  Press(Key::Escape);
  EXPECT_EQ(gm.gameState, GameState::GAMEOVER);
  EXPECT_TRUE(Ui("Gameover").ActiveInScene());
}

TEST_F(ShopMoreSceneTest, HeldAttributesAndMetMonstersExplainThemselves) {
  GameManager& gm = Begin(1'000'000);
  Tap("ShopButton");
  const std::pair<const char*, const char*> rows[] = {{"strLabel", "TooltipStr"},
                                                      {"dexLabel", "TooltipDex"},
                                                      {"intLabel", "TooltipInt"},
                                                      {"hpLabel", "TooltipEnd"}};
  for (const auto& [row, key] : rows)
    EXPECT_EQ(Hold("Shop/CharPanel/" + std::string(row) + "/" + key), TextTable::Instance().Get(key)) << row;

  // The monster tab shows the panel in place of the others, and any tab takes it away again.
  Tap("Shop/MonsterTab");
  EXPECT_TRUE(Ui("Shop/MonsterPanel").ActiveInScene());
  EXPECT_FALSE(Ui("Shop/CharPanel").ActiveInScene());
  EXPECT_TRUE(Tinted("Shop/MonsterTab", ShopManager::kActiveColor));
  EXPECT_TRUE(Tinted("Shop/CharTab", ShopManager::kDisableColor));
  const MonsterProperty& first = gm.monsterArray[0];
  EXPECT_EQ(Hold("Shop/MonsterPanel/Grid/1000(Clone)/MonsterTexture"),
            "[FFFF00]" + first.name + "\n[-]Atk : " + std::to_string(first.atk) +
                "\nMelee Def : " + std::to_string(first.p_def) +
                "\nMagic Def : " + std::to_string(first.m_def) + "\nHealth : " + std::to_string(first.hp));
  // A monster not met yet shows its placeholder, which has nothing to tell.
  const int next = 1000 + gm.GetMonsterLevel();
  EXPECT_FALSE(Ui("Shop/MonsterPanel/Grid/" + std::to_string(next) + "(Clone)/MonsterTexture").ActiveSelf());
  // Buying the next level there meets its monster.
  Tap("Shop/MonsterPanel/Grid/" + std::to_string(next) + "(Clone)/Button");
  EXPECT_EQ(gm.GetMonsterLevel(), next - 999);
  EXPECT_EQ(Hold("Shop/MonsterPanel/Grid/" + std::to_string(next) + "(Clone)/MonsterTexture").substr(0, 8),
            "[FFFF00]");
  Tap("Shop/ItemTab");
  EXPECT_FALSE(Ui("Shop/MonsterPanel").ActiveInScene());
  EXPECT_TRUE(Ui("Shop/ItemPanel").ActiveInScene());
  EXPECT_TRUE(Tinted("Shop/MonsterTab", ShopManager::kDisableColor));
}

TEST_F(ShopMoreSceneTest, TheMonsterGridShowsTheLevelsAroundTheCurrentOne) {
  GameManager& gm = Begin();
  Tap("ShopButton");
  ShopManager& shop = *ShopManager::Instance();
  auto shown = [&](int id) {
    const SceneObject* entry = shop.MonsterEntry(id);
    return entry && entry->ActiveSelf();
  };
  const int rows = static_cast<int>(gm.monsterArray.size());
  ASSERT_GE(rows, 40);
  struct Case {
    int level, firstShown;
  };
  // Eleven met monsters and the next ones to buy; never past either end of the table.
  for (const Case c : {Case{1, 0}, Case{11, 0}, Case{30, 19}, Case{rows, rows - 18}}) {
    gm.SetMonsterLevel(c.level);
    shop.LayoutMonsterGrid();
    EXPECT_TRUE(shown(1000 + c.firstShown)) << c.level;
    EXPECT_TRUE(shown(1000 + c.firstShown + 17)) << c.level;
    if (c.firstShown > 0) {
      EXPECT_FALSE(shown(1000 + c.firstShown - 1)) << c.level;
    }
    if (c.firstShown + 18 < rows) {
      EXPECT_FALSE(shown(1000 + c.firstShown + 18)) << c.level;
    }
    if (c.level < rows) {
      EXPECT_TRUE(shown(1000 + c.level)) << "the next level to buy, at " << c.level;
    }
  }
}

TEST_F(ShopMoreSceneTest, AnEndlessRunCanBuyTheLevelAfterItsStartingOne) {
  GameManager& gm = Begin(1'000'000, true);
  Tap("ShopButton");
  Tap("Shop/MonsterTab");
  const int level = gm.GetMonsterLevel();
  ASSERT_GE(level, 31);
  const std::string next = "Shop/MonsterPanel/Grid/" + std::to_string(1000 + level) + "(Clone)";
  EXPECT_TRUE(Ui(next + "/Button/Label").ActiveInScene()) << "shown open, not locked";
  EXPECT_FALSE(Ui(next + "/Button/Texture").ActiveInScene());
  EXPECT_TRUE(Ui(next + "/Money").ActiveInScene()) << "with its price";
  Tap(next + "/Button");
  EXPECT_EQ(gm.GetMonsterLevel(), level + 1);
  EXPECT_FALSE(Ui(next + "/Money").ActiveInScene()) << "a bought level shows no price";
}

TEST_F(ShopMoreSceneTest, ItemInformationAndTooltipsTakeTheLanguagesFont) {
  Resources& res = engine().GetResources();
  for (const char* name : {"latin", "latin-bold", "cjk-jp", "cjk-jp-bold", "cjk-kr", "cjk-kr-bold"})
    if (res.FindFont(name) == 0 && !(res.FontCount() > 0 && res.Font(0).name == name))
      res.AddFont({name, "", 0});
  engine().App().SetSystemLanguage("Japanese");
  GameManager& gm = Begin();
  Tap("ShopButton");
  Label* info = Ui("Shop/ItemPanel/ItemInfo/Label").Get<Label>();
  EXPECT_EQ(info->Font(), res.FindFont("cjk-jp"));
  Hold("Shop/CharPanel/strLabel/TooltipStr");
  EXPECT_EQ(Tooltip::Instance()->label->Font(), res.FindFont("cjk-jp"));
  // A language chosen later is followed by the next tooltip, in the tooltip's own weight.
  engine().App().SetSystemLanguage("Korean");
  gm.SetLanguage();
  Tooltip::Instance()->label->SetFont("latin");
  Hold("Shop/CharPanel/strLabel/TooltipStr");
  EXPECT_EQ(Tooltip::Instance()->label->Font(), res.FindFont("cjk-kr"));
  engine().App().SetSystemLanguage("English");
  gm.SetLanguage();
  Hold("Shop/CharPanel/strLabel/TooltipStr");
  EXPECT_EQ(Tooltip::Instance()->label->Font(), res.FindFont("latin"));
}

TEST_F(ShopMoreSceneTest, TheMonsterPanelIsMadeWhileTheSceneStartsInTheLanguagesFont) {
  Resources& res = engine().GetResources();
  for (const char* name : {"latin", "latin-bold", "cjk-kr", "cjk-kr-bold"})
    if (res.FindFont(name) == 0 && !(res.FontCount() > 0 && res.Font(0).name == name))
      res.AddFont({name, "", 0});
  engine().App().SetSystemLanguage("Korean");
  GameManager& gm = Begin();
  ShopManager& shop = *ShopManager::Instance();
  ASSERT_FALSE(Ui("Shop").ActiveSelf());
  // Every entry is there before the window first opens, hidden, its captions in the Korean font.
  ASSERT_NE(shop.gridMonster, nullptr);
  ASSERT_EQ(shop.gridMonster->Children().size(), gm.monsterArray.size());
  SceneObject* first = shop.MonsterEntry(1000);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->ActiveSelf());
  for (const char* path : {"Button/Label", "Money/Label"})
    EXPECT_EQ(first->FindChild(path)->Get<Label>()->Font(), res.FindFont("cjk-kr-bold")) << path;
  // The first opening keeps those entries and shows them at the run's monster level.
  Tap("ShopButton");
  EXPECT_EQ(shop.MonsterEntry(1000), first);
  EXPECT_EQ(shop.gridMonster->Children().size(), gm.monsterArray.size());
  const int level = gm.GetMonsterLevel();
  SceneObject* met = shop.MonsterEntry(1000 + level - 1);
  SceneObject* next = shop.MonsterEntry(1000 + level);
  ASSERT_TRUE(met && next);
  EXPECT_TRUE(met->ActiveSelf());
  EXPECT_TRUE(met->FindChild("MonsterTexture")->ActiveSelf());
  EXPECT_FALSE(met->FindChild("Button")->ActiveSelf()) << "a level bought has no button";
  EXPECT_TRUE(next->FindChild("Button/Label")->ActiveSelf()) << "the next level is for sale";
  EXPECT_FALSE(next->FindChild("MonsterTexture")->ActiveSelf());
}

}  // namespace
}  // namespace pellmoor::testing
