// The seven pieces the hero wears and the rules of their options: the start kits, the grade and band of an
// option roll, the gem price of a roll, the item lines of the shop, and the repair of a loaded record.
//
// Plain values and plain rules over the item table; the hero component keeps the worn record, saves it
// and shows it.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "combat/HeroStats.h"
#include "core/DataTables.h"

namespace pellmoor {

class Random;

// The slots, numbered as the item table's `type`.
enum class Slot : std::uint8_t {
  WEAPON = 1,
  ARMOR = 2,
  HELMET = 3,
  PANTS = 4,
  SHIELD = 5,
  SHOES = 6,
  GLOVES = 7
};
inline constexpr std::array<Slot, 7> kAllSlots = {Slot::WEAPON, Slot::ARMOR, Slot::HELMET, Slot::PANTS,
                                                  Slot::SHIELD, Slot::SHOES, Slot::GLOVES};

struct SlotInfo {
  std::string_view name;        // "weapon" ... "gloves": the shop's slot name and the id's saved key
  std::string_view option1Key;  // text keys of the two options
  std::string_view option2Key;
  int priceBase[2];  // first id of the line, Knight / Sorcerer: the base of the option price
};
const SlotInfo& InfoOf(Slot s);
// The slot of a name ("weapon" ...); false for another name.
bool SlotOfName(std::string_view name, Slot& out);

// The equipment worn in the seven slots, by item id.
struct HeroGear {
  int weaponID = 2000, armorID = 2500, helmetID = 2520, pantsID = 2538, shieldID = 2558, shoesID = 2580,
      glovesID = 2591;

  // A new story game's kit (the gloves stay as they are) and a new endless run's (the pants stay).
  void StoryStart(bool sorcerer);
  void EndlessStart(bool sorcerer);
  int& Id(Slot s);
  int Id(Slot s) const { return const_cast<HeroGear*>(this)->Id(s); }
};

// The grade (1..5, 0 for none) of each option; the gloves' options have none.
struct OptionGrades {
  std::array<std::array<int, 2>, 7> grade{};  // by slot type - 1, then option 0 / 1

  int& Of(Slot s, int which) { return grade[static_cast<std::size_t>(s) - 1][which ? 1 : 0]; }
  int Of(Slot s, int which) const { return grade[static_cast<std::size_t>(s) - 1][which ? 1 : 0]; }
};

// The option value `which` (0 or 1) of a slot.
int& OptionOf(EquipmentOptions& o, Slot s, int which);
int OptionOf(const EquipmentOptions& o, Slot s, int which);

// Draws a grade: 5 with 5 %, 4 with 9.5 %, 3 with 17.1 %, 2 with 20.52 %, else 1.
int PickupOptionGrade(Random& random);

// The values a roll of `grade` may give from the range lo..hi: the range cut into five bands of
// (hi - lo + 1) / 5 values, the grade picking one; a range of fewer than five values is one band.
struct OptionBand {
  int lo = 0, hi = 0;
};
OptionBand BandOf(int lo, int hi, int grade);
// A value drawn uniformly from the band, both ends included (lo when the table's range is upside down).
int RollOption(Random& random, int lo, int hi, int grade);

// Gems one option roll of the worn item costs: one more every six items of the line; the gloves cost 1.
// Never below 1, so that no damaged id makes a roll free.
int OptionPrice(Slot s, int wornId, int selectedChar);

// Whether id2 continues id1's line: both rows exist and are of one type and, in story mode, one subtype.
bool IsSameType(const std::vector<ITEM>& items, int id1, int id2, bool isEndlessMode);
// The gold price of an item; 0 when there is no such row.
int FindRequireMoney(const std::vector<ITEM>& items, int id);

// The old records' id shift, made once after loading: a helmet not of type 3 moves up by 10, pants not of
// type 4 by 20, a shield not of type 5 by 20, shoes not of type 6 by 30.
void FixItemID(HeroGear& gear, const std::vector<ITEM>& items);

// What loading mended in a damaged record (each a count of values changed).
struct GearRepair {
  int ids = 0;
  int options = 0;
  int grades = 0;
  bool Any() const { return ids + options + grades > 0; }
};
// After FixItemID: a worn id with no row of its slot's type becomes the slot's start id; each option value
// is held within its item's range (0, none, stays 0; a negative value or one of an item without options
// becomes 0) and each grade within 1..5 (0 for an option of 0).
GearRepair RepairGear(HeroGear& gear, EquipmentOptions& options, OptionGrades& grades,
                      const std::vector<ITEM>& items, bool isEndlessMode, bool sorcerer);

// The inline colour of a grade in an item's description.
std::string_view GradeColor(int grade);

}  // namespace pellmoor
