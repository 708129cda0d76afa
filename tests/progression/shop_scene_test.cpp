// The shop window on the real play scene, driven by taps on its buttons as a player would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CharacterManager.h"
#include "platform/engine/Input.h"
#include "platform/engine/Render.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "play/GameManager.h"
#include "play/GameSceneFixture.h"
#include "play/PlayWindows.h"
#include "play/RunFinish.h"
#include "progression/ItemTabManager.h"
#include "progression/ShopManager.h"
#include "progression/ShopRules.h"

namespace pellmoor::testing {
namespace {

class ShopSceneTest : public GameSceneFixture {
 protected:
  static std::string Key(std::string_view name) { return prefkeys::SlotKey(0, name); }
  static int Saved(std::string_view name) { return SecurePrefs::GetInt(Key(name), -12345); }

  GameManager& Open(std::int64_t gold, int gems, bool endless = false) {
    Hand(0, 0, endless);
    SecurePrefs::SetString(Key(prefkeys::slot::kGameState), prefkeys::kGameStateContinue);
    SecurePrefs::SetLong(Key(prefkeys::slot::kGold), gold);
    SecurePrefs::SetInt(Key(prefkeys::slot::kGem), gems);
    GameManager& gm = Start();
    Frames(2);
    gm.windows->OpenShop();
    Frames(1);
    EXPECT_EQ(gm.gameState, GameState::SHOP);
    return gm;
  }
  // A tap on a shown object of the shop, through the scene's touch input.
  void Tap(const std::string& path) {
    SceneObject& o = Ui("Shop/" + path);
    ASSERT_TRUE(o.ActiveInScene()) << path << " is not shown";
    const Vec2 at = WorldToPixels(o.Position());
    engine().GetInput().TouchDown(0, at);
    Frames(1);
    engine().GetInput().TouchUp(0, at);
    Frames(1);
  }
  std::string Text(const std::string& path) { return Ui("Shop/" + path).Get<Label>()->Text(); }
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (SceneObject* o : Find("/Stage/ObjectPool").Children())
      if (o->ActiveSelf() && o->Name() == "Message(Clone)")
        if (const Label* l = o->GetInChildren<Label>()) out.push_back(l->Text());
    return out;
  }
  bool Said(std::string_view key) {
    const std::string want = TextTable::Instance().Get(key);
    for (const std::string& m : Messages())
      if (m == want) return true;
    return false;
  }
  std::int64_t Gold() { return Gm().run.coinAmount.Get(); }
};

TEST_F(ShopSceneTest, TheCharacterTabBuysALevelWithGemsAndShowsTheNextPrice) {
  GameManager& gm = Open(0, 500);
  CharacterManager& hero = Hero();
  EXPECT_TRUE(Ui("Shop/CharPanel").ActiveInScene());
  EXPECT_EQ(Text("CharPanel/strLabel/Money/Label"), std::to_string(gm.charArray[1].strMoney));
  Tap("CharPanel/strLabel/Button");
  EXPECT_EQ(hero.GetStr(), 1);
  EXPECT_EQ(hero.GetGem(), 500 - gm.charArray[1].strMoney);
  EXPECT_EQ(Saved(prefkeys::slot::kGem), hero.GetGem());
  EXPECT_EQ(Saved(prefkeys::slot::kStr), 1);
  EXPECT_EQ(Text("CharPanel/strLabel/Money/Label"), std::to_string(gm.charArray[2].strMoney));
  const Color pip1 = Ui("Shop/CharPanel/strLabel/1").Get<Sprite>()->GetColor();
  const Color pip2 = Ui("Shop/CharPanel/strLabel/2").Get<Sprite>()->GetColor();
  EXPECT_FLOAT_EQ(pip1.g, ShopManager::kLvUpColor.g);
  EXPECT_NE(pip2.g, ShopManager::kLvUpColor.g);
  // At the top level the row reads MAX and costs nothing.
  hero.SetEnd(20);
  ShopManager::Instance()->CharacterUpdate();
  EXPECT_EQ(Text("CharPanel/hpLabel/Money/Label"), "0");
  EXPECT_EQ(Text("CharPanel/hpLabel/Button/Label"), "MAX");
  const int gems = hero.GetGem();
  Tap("CharPanel/hpLabel/Button");
  EXPECT_EQ(hero.GetGem(), gems);
}

TEST_F(ShopSceneTest, ThePotionTabChargesThePriceItShows) {
  GameManager& gm = Open(10000, 0);
  CharacterManager& hero = Hero();
  Tap("PotionTab");
  EXPECT_TRUE(Ui("Shop/PotionPanel").ActiveInScene());
  EXPECT_FALSE(Ui("Shop/CharPanel").ActiveInScene());
  const std::int64_t base = PotionBasePrice(gm.finish->GetClearStageCount());
  const int held = hero.GetHPPotion();
  EXPECT_EQ(Text("PotionPanel/hpLabel/Money/Label"), std::to_string(HpPotionPrice(base, held)));
  EXPECT_EQ(Text("PotionPanel/manaLabel/Money/Label"),
            std::to_string(ManaPotionPrice(base, hero.GetManaPotion())));
  Tap("PotionPanel/hpLabel/Button");
  EXPECT_EQ(hero.GetHPPotion(), held + 1);
  EXPECT_EQ(Gold(), 10000 - HpPotionPrice(base, held));
  EXPECT_EQ(SecurePrefs::GetLong(Key(prefkeys::slot::kGold), -1), Gold());
  EXPECT_EQ(Text("PotionPanel/hpLabel/HPPotion/Label"), std::to_string(held + 1));
  EXPECT_EQ(Text("PotionPanel/hpLabel/Money/Label"), std::to_string(HpPotionPrice(base, held + 1)));
}

TEST_F(ShopSceneTest, BuyingTheNextArmorClearsItsOptionsAndLowersTheMaximumHp) {
  GameManager& gm = Open(100000, 50);
  CharacterManager& hero = Hero();
  Tap("ItemTab");
  EXPECT_EQ(ItemTabManager::Instance()->GetSelectedType(), "weapon") << "the tab opens on the weapon";
  EXPECT_FALSE(Ui("Shop/ItemPanel/glovesLabel").ActiveInScene()) << "story mode wears pants";
  Tap("ItemPanel/armorLabel");
  EXPECT_EQ(ItemTabManager::Instance()->GetSelectedType(), "armor");
  EXPECT_TRUE(Ui("Shop/ItemPanel/armorLabel/SelectedBox").ActiveSelf());
  EXPECT_FALSE(Ui("Shop/ItemPanel/weaponLabel/SelectedBox").ActiveSelf());
  const int plainHp = hero.GetHPMax();
  Tap("ItemPanel/OptionButton");
  EXPECT_EQ(hero.GetGem(), 49);
  EXPECT_EQ(Saved(prefkeys::slot::kGem), 49);
  ASSERT_GT(hero.Options().armorOption1, 0);
  EXPECT_GT(hero.GetHPMax(), plainHp);
  EXPECT_NE(Text("ItemPanel/ItemInfo/Label").find(TextTable::Instance().Get("Health")), std::string::npos);
  const int price = FindItem(gm.itemArray, 2501).price;
  EXPECT_EQ(Text("ItemPanel/Money/Label"), GoldText(price));
  Tap("ItemPanel/BuyButton");
  EXPECT_EQ(hero.GetArmorID(), 2501);
  EXPECT_EQ(Gold(), 100000 - price);
  EXPECT_EQ(hero.Options().armorOption1, 0);
  EXPECT_EQ(hero.Options().armorOption2, 0);
  EXPECT_EQ(hero.Grades().Of(Slot::ARMOR, 0), 0);
  EXPECT_EQ(hero.GetHPMax(), plainHp);
  EXPECT_EQ(Saved("armor"), 2501);
  EXPECT_EQ(Saved("armorOption1"), 0);
  EXPECT_EQ(SecurePrefs::GetLong(Key(prefkeys::slot::kGold), -1), Gold());
  EXPECT_EQ(Text("ItemPanel/Money/Label"), GoldText(FindItem(gm.itemArray, 2502).price));
}

// The pictures of the item lines are loaded as the scene starts: buying and selecting items in play
// loads none.
TEST_F(ShopSceneTest, BuyingAndSelectingItemsLoadsNoPicture) {
  Open(1'000'000'000, 0);
  const std::size_t pictures = engine().GetResources().PictureCount();
  Tap("ItemTab");
  for (int i = 0; i < 3; ++i) Tap("ItemPanel/BuyButton");
  EXPECT_EQ(Hero().GetWeaponID(), 2003);
  Tap("ItemPanel/armorLabel");
  Tap("ItemPanel/BuyButton");
  EXPECT_EQ(Hero().GetArmorID(), 2501);
  EXPECT_EQ(engine().GetResources().PictureCount(), pictures);
}

TEST_F(ShopSceneTest, TooLittleGoldChangesNothingButTheMessage) {
  Open(10, 0);
  CharacterManager& hero = Hero();
  Tap("ItemTab");
  const std::string money = Text("ItemPanel/Money/Label");
  Tap("ItemPanel/BuyButton");
  EXPECT_EQ(hero.GetWeaponID(), 2000);
  EXPECT_EQ(Gold(), 10);
  EXPECT_EQ(Saved("weapon"), 2000);
  EXPECT_EQ(Text("ItemPanel/Money/Label"), money);
  EXPECT_TRUE(Said("NoGold"));
  Tap("ItemPanel/OptionButton");
  EXPECT_EQ(hero.Options().weaponOption1, 0);
  EXPECT_TRUE(Said("NoGem"));
}

TEST_F(ShopSceneTest, TheLastItemOfALineSaysNoMoreItem) {
  Hand(0, 0);
  SecurePrefs::SetInt(Key("weapon"), 2029);  // the last sword before the line's subtype changes
  GameManager& gm = Open(1'000'000'000, 0);
  ASSERT_EQ(Hero().GetWeaponID(), 2029);
  Tap("ItemTab");
  EXPECT_EQ(Text("ItemPanel/Money/Label"), "0 G");
  Tap("ItemPanel/BuyButton");
  EXPECT_EQ(Hero().GetWeaponID(), 2029);
  EXPECT_EQ(Gold(), 1'000'000'000);
  EXPECT_TRUE(Said("NoMoreItem"));
  (void)gm;
}

TEST_F(ShopSceneTest, EndlessShowsTheGlovesInTheLegSlotAndTheSecondCharacterPanel) {
  Open(0, 0, true);
  Tap("ItemTab");
  EXPECT_TRUE(Ui("Shop/ItemPanel/glovesLabel").ActiveInScene());
  EXPECT_FALSE(Ui("Shop/ItemPanel/pantsLabel").ActiveInScene());
  ShopManager& shop = *ShopManager::Instance();
  shop.DownInItemTab();
  EXPECT_EQ(ItemTabManager::Instance()->GetSelectedType(), "gloves");
  Tap("CharTab");
  EXPECT_TRUE(Ui("Shop/Char2Panel").ActiveInScene());
  EXPECT_FALSE(Ui("Shop/CharPanel").ActiveInScene());
}

TEST_F(ShopSceneTest, TheMonsterLevelPanelUnlocksInOrder) {
  GameManager& gm = Open(1'000'000, 0);
  ASSERT_GE(gm.monsterArray.size(), 3u);
  // No tab shows the panel; a player who reaches it taps its entries.
  Ui("Shop/MonsterPanel").SetActive(true);
  Frames(1);
  const int level = gm.GetMonsterLevel();
  const int next = 1000 + level;  // the entry one past the level
  auto entry = [&](int id) { return "MonsterPanel/Grid/" + std::to_string(id) + "(Clone)"; };
  EXPECT_TRUE(Ui("Shop/" + entry(1000) + "/MonsterTexture").ActiveSelf()) << "the first monster is met";
  EXPECT_FALSE(Ui("Shop/" + entry(1000) + "/Button").ActiveSelf());
  EXPECT_TRUE(Ui("Shop/" + entry(next) + "/Button/Label").ActiveSelf()) << "the next entry is unlocked";
  EXPECT_FALSE(Ui("Shop/" + entry(next + 1) + "/Button/Label").ActiveSelf());
  // An entry past the next one is locked and costs nothing.
  Tap(entry(next + 1) + "/Button");
  EXPECT_EQ(gm.GetMonsterLevel(), level);
  EXPECT_TRUE(Said("Locked"));
  const std::int64_t price = gm.monsterArray[static_cast<std::size_t>(level)].up_money;
  Tap(entry(next) + "/Button");
  EXPECT_EQ(gm.GetMonsterLevel(), level + 1);
  EXPECT_EQ(Gold(), 1'000'000 - price);
  EXPECT_TRUE(Ui("Shop/" + entry(next) + "/MonsterTexture").ActiveSelf());
  EXPECT_FALSE(Ui("Shop/" + entry(next) + "/Button").ActiveSelf());
  EXPECT_TRUE(Ui("Shop/" + entry(next + 1) + "/Button/Label").ActiveSelf());
  Tap(entry(next + 1) + "/Button");
  EXPECT_EQ(gm.GetMonsterLevel(), level + 2);
}

}  // namespace
}  // namespace pellmoor::testing
