#include <gtest/gtest.h>

#include "progression/ShopRules.h"

namespace pellmoor {
namespace {

TEST(ShopRules, PotionPricesByUnlockedStagesAndPotionsHeld) {
  const std::int64_t base[] = {23, 52, 106, 246, 700, 2200, 7800, 28000, 100000, 360000, 1295000, 4656000};
  for (int n = 1; n <= 12; ++n) {
    const std::int64_t b = base[n - 1];
    ASSERT_EQ(PotionBasePrice(n), b) << n;
    for (int held = 0; held <= 3; ++held) {
      EXPECT_EQ(HpPotionPrice(b, held), b * (held + 1)) << n << " " << held;
      EXPECT_EQ(ManaPotionPrice(b, held), 8 * (held + 1) * b / 10) << n << " " << held;
    }
  }
  EXPECT_EQ(HpPotionPrice(700, 1), 1400);
  EXPECT_EQ(ManaPotionPrice(700, 1), 1120);
  EXPECT_EQ(ManaPotionPrice(23, 0), 18) << "integer division of the full product";
}

TEST(ShopRules, GoldTextGroupsThousands) {
  EXPECT_EQ(GoldText(12500), "12,500 G");
  EXPECT_EQ(GoldText(0), "0 G");
  EXPECT_EQ(GoldText(999), "999 G");
  EXPECT_EQ(GoldText(1000), "1,000 G");
  EXPECT_EQ(GoldText(160000000), "160,000,000 G");
}

TEST(ShopRules, ShoulderControlsStopShortOfTheGemTab) {
  int t = -9;
  EXPECT_EQ(RightTabOf(kCharTab, &t), kItemTab);
  EXPECT_EQ(t, kItemTab);
  EXPECT_EQ(RightTabOf(kPotionTab, &t), -1);
  EXPECT_EQ(t, kPotionTab);
  EXPECT_EQ(RightTabOf(kGemTab, &t), -1) << "from the gem tab nothing switches";
  EXPECT_EQ(t, kPotionTab);
  EXPECT_EQ(LeftTabOf(kCharTab, &t), -1);
  EXPECT_EQ(t, kCharTab);
  EXPECT_EQ(LeftTabOf(kGemTab, &t), kPotionTab);
}

TEST(ShopRules, GamepadMovesThroughTheItemSlots) {
  struct Case {
    std::string_view from;
    PadMove move;
    bool endless;
    std::string_view to;
  };
  const Case cases[] = {
      {"shoes", PadMove::UP, false, "pants"},
      {"pants", PadMove::UP, false, "armor"},
      {"armor", PadMove::UP, false, "helmet"},
      {"weapon", PadMove::UP, false, "helmet"},
      {"helmet", PadMove::DOWN, false, "armor"},
      {"armor", PadMove::DOWN, false, "pants"},
      {"pants", PadMove::DOWN, false, "shoes"},
      {"shoes", PadMove::DOWN, false, "shoes"},
      {"shield", PadMove::LEFT, false, "armor"},
      {"helmet", PadMove::LEFT, false, "weapon"},
      {"weapon", PadMove::RIGHT, false, "armor"},
      {"shoes", PadMove::RIGHT, false, "shield"},
      // Endless: the gloves are the leg slot.
      {"shoes", PadMove::UP, true, "gloves"},
      {"gloves", PadMove::UP, true, "armor"},
      {"armor", PadMove::DOWN, true, "gloves"},
      {"gloves", PadMove::DOWN, true, "shoes"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ItemTabMove(c.from, c.move, c.endless), c.to) << c.from << " " << static_cast<int>(c.move);
}

}  // namespace
}  // namespace pellmoor
