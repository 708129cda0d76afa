// The hero's equipment on the real play scene: loading a damaged record, rolling and clearing options,
// and the start kit an ending restores.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/CharacterManager.h"
#include "combat/Equipment.h"
#include "play/GameManager.h"
#include "play/GameSceneFixture.h"
#include "play/RunFinish.h"

namespace pellmoor::testing {
namespace {

// Starts the play scene from records written beforehand. A test calls Continue(), overwrites the
// keys it cares about, and then calls Start(), so that loading sees those values.
class EquipmentSceneTest : public GameSceneFixture {
 protected:
  static std::string Key(std::string_view name) { return prefkeys::SlotKey(0, name); }
  // The odd default tells a key that was never written from one saved as 0, which matters where a
  // test expects a cleared option to be stored as 0.
  static int Saved(std::string_view name) { return SecurePrefs::GetInt(Key(name), -12345); }
  int Warnings(const std::string& fragment) const {
    return static_cast<int>(std::count_if(Logs().begin(), Logs().end(), [&](const std::string& l) {
      return l.find(fragment) != std::string::npos;
    }));
  }
  void Continue() {
    Hand(0, 0);
    SecurePrefs::SetString(Key(prefkeys::slot::kGameState), prefkeys::kGameStateContinue);
    SecurePrefs::SetInt(Key(prefkeys::slot::kSelectCharacter), 1);
  }
};

TEST_F(EquipmentSceneTest, ADamagedRecordIsMendedOnceAndNeverHealsOnAHit) {
  Continue();
  // Each damaged entry is mended in its own way: a wrong or unknown item becomes the start item,
  // 900 is held at the top of the item's range, a negative option is cleared together with its
  // grade, and grade 17 drops to 5 while its sound value stays.
  SecurePrefs::SetInt(Key("weapon"), 2520);        // a helmet worn as a weapon
  SecurePrefs::SetInt(Key("helmet"), 123456);      // no row, not even after the old shift
  SecurePrefs::SetInt(Key("helmetOption2"), 900);  // absorption far above the item's range
  SecurePrefs::SetInt(Key("gradeHelmetOpt2"), 3);
  SecurePrefs::SetInt(Key("shoesOption2"), -50);
  SecurePrefs::SetInt(Key("gradeShoesOpt2"), 2);
  SecurePrefs::SetInt(Key("armorOption1"), 2);  // a sound value with a grade out of 1..5
  SecurePrefs::SetInt(Key("gradeArmorOpt1"), 17);
  Start();
  Frames(2);
  CharacterManager& hero = Hero();
  const GameManager& gm = Gm();
  const ITEM helmet = FindItem(gm.itemArray, 2520);
  EXPECT_EQ(hero.GetWeaponID(), 2000);
  EXPECT_EQ(hero.GetHelmetID(), 2520);
  EXPECT_EQ(hero.Options().helmetOption2, helmet.data6);
  EXPECT_EQ(hero.Options().shoesOption2, 0);
  EXPECT_EQ(hero.Grades().Of(Slot::SHOES, 1), 0);
  EXPECT_EQ(hero.Options().armorOption1, 2);
  EXPECT_EQ(hero.Grades().Of(Slot::ARMOR, 0), 5);
  EXPECT_EQ(Warnings("saved equipment was damaged"), 1);
  // The mended record is what the store holds now.
  EXPECT_EQ(Saved("weapon"), 2000);
  EXPECT_EQ(Saved("helmet"), 2520);
  EXPECT_EQ(Saved("helmetOption2"), helmet.data6);
  EXPECT_EQ(Saved("shoesOption2"), 0);
  EXPECT_EQ(Saved("gradeArmorOpt1"), 5);
  // A hit still hurts.
  const int before = hero.GetCurHP();
  // Adding 500 to the hero's own defence keeps the hit strong whatever equipment was loaded.
  hero.Hitted(hero.GetDef() + 500, false, 0);
  EXPECT_LT(hero.GetCurHP(), before);
  // Loaded again, the record is sound: no second warning.
  Start();
  Frames(2);
  // The log still holds the warning of the first start, so a count of 1 means the second start
  // added none.
  EXPECT_EQ(Warnings("saved equipment was damaged"), 1);
  // Fetched again, because the reference taken earlier came from the first start.
  EXPECT_EQ(Hero().GetWeaponID(), 2000);
}

TEST_F(EquipmentSceneTest, RollsLandInTheItemsRangeAreSavedAndBuyingClearsThem) {
  Continue();
  Start();
  Frames(2);
  CharacterManager& hero = Hero();
  const GameManager& gm = Gm();
  // Taken before any option is rolled, as the value the maximum HP must return to once the armor
  // is replaced.
  const int plainHp = hero.GetHPMax();
  const ITEM armor = FindItem(gm.itemArray, hero.GetArmorID());
  for (int i = 0; i < 40; ++i) {
    hero.AddOptionArmor(hero.GetArmorID());
    const EquipmentOptions& o = hero.Options();
    ASSERT_GE(o.armorOption1, armor.data3);
    ASSERT_LE(o.armorOption1, armor.data4);
    ASSERT_GE(o.armorOption2, armor.data5);
    ASSERT_LE(o.armorOption2, armor.data6);
    // A grade stands for a part of the item's range, so the rolled value must lie in the band of
    // the grade stored with it and not just between data3 and data4.
    const OptionBand b = BandOf(armor.data3, armor.data4, hero.Grades().Of(Slot::ARMOR, 0));
    ASSERT_GE(o.armorOption1, b.lo);
    ASSERT_LE(o.armorOption1, b.hi);
    EXPECT_EQ(Saved("armorOption1"), o.armorOption1);
    EXPECT_EQ(Saved("armorOption2"), o.armorOption2);
    EXPECT_EQ(Saved("gradeArmorOpt1"), hero.Grades().Of(Slot::ARMOR, 0));
    EXPECT_EQ(hero.GetMPMax(), 100 + o.armorOption2);
    // The first armor option is a percentage on top of the character's HP, so a value of 10 gives
    // 110 %. The second is added to the 100 MP as it is.
    EXPECT_EQ(hero.GetHPMax(), gm.charArray[0].hp * (100 + o.armorOption1) / 100);
    EXPECT_EQ(hero.GetCurHP(), hero.GetHPMax());
  }
  // Checked before the gloves are rolled, so the 40 comes from the armor rolls alone.
  EXPECT_EQ(Saved(prefkeys::slot::kCountAddOption), 40);
  hero.AddOptionGloves(hero.GetGlovesID());
  EXPECT_GT(hero.Options().glovesOption1, 0);
  EXPECT_EQ(Saved("glovesOption1"), hero.Options().glovesOption1);
  // The new item starts without options: the maximum HP falls back.
  hero.SetItemID(Slot::ARMOR, hero.GetArmorID() + 1);
  hero.InitArmorOption();
  EXPECT_EQ(hero.Options().armorOption1, 0);
  EXPECT_EQ(hero.Grades().Of(Slot::ARMOR, 0), 0);
  EXPECT_EQ(Saved("armorOption1"), 0);
  EXPECT_EQ(Saved("armor"), 2501);
  EXPECT_EQ(hero.GetHPMax(), plainHp);
}

TEST_F(EquipmentSceneTest, AnEndingRestoresTheStartKitAndClearsEveryOption) {
  Continue();
  // Neither item belongs to the start kit, so finding 2000 and 2558 afterwards proves that the
  // ending replaced them.
  SecurePrefs::SetInt(Key("weapon"), 2010);
  SecurePrefs::SetInt(Key("shield"), 2565);
  Start();
  Frames(2);
  CharacterManager& hero = Hero();
  hero.AddOptionWeapon(hero.GetWeaponID());
  hero.AddOptionShoes(hero.GetShoesID());
  // Makes sure there is a saved option to clear, or the zero checks at the end would prove nothing
  // for the weapon.
  ASSERT_GT(Saved("weaponOption1"), 0);
  Gm().finish->EndingSetData();
  // The first entry spells out the pair type so that the compiler can deduce the list, and the
  // plain braces after it take the same type.
  for (const auto& [key, id] : {std::pair<std::string_view, int>{"weapon", 2000},
                                {"armor", 2500},
                                {"helmet", 2520},
                                {"pants", 2538},
                                {"shield", 2558},
                                {"shoes", 2580}})
    EXPECT_EQ(Saved(key), id) << key;
  for (std::string_view key : {"weaponOption1", "weaponOption2", "gradeWeaponOpt1", "shoesOption1",
                               "shoesOption2", "gradeShoesOpt2"})
    EXPECT_EQ(Saved(key), 0) << key;
}

}  // namespace
}  // namespace pellmoor::testing
