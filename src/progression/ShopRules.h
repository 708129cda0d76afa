// The shop's plain rules: the potion prices, the gold text of a price, the gamepad's moves between the
// tabs and between the item slots.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pellmoor {

inline constexpr int kCharTab = 0, kItemTab = 1, kPotionTab = 2, kGemTab = 3;

// The potion base price for n unlocked stages: the integer part of 1.16^(10n / 1.16) in single precision,
// plus 20n, with the lower half of its digits cut to zeros from four digits on.
std::int64_t PotionBasePrice(int n);
// base × (held + 1); the mana potion costs 80 % of it, truncated.
std::int64_t HpPotionPrice(std::int64_t base, int held);
std::int64_t ManaPotionPrice(std::int64_t base, int held);

// "12,500 G"; "0 G" for 0.
std::string GoldText(std::int64_t price);

// The shoulder controls: the tab they switch to, or -1 when they switch nothing; `tabType` takes
// `*newTabType` either way. The gem tab is reached by touch only.
int LeftTabOf(int tabType, int* newTabType);
int RightTabOf(int tabType, int* newTabType);

enum class PadMove { UP, DOWN, LEFT, RIGHT };
// The slot ("weapon" ...) the gamepad moves to from `slot` in the item tab; the leg slot is the pants in
// story mode and the gloves in endless mode.
std::string_view ItemTabMove(std::string_view slot, PadMove move, bool isEndlessMode);

}  // namespace pellmoor
