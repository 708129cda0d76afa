/*
 * Turns item ids, option values and dice into gear rules, keeping no state: results are returned
 * or written into the caller's records. A slot's number minus one indexes the slot table, and the
 * number itself is the item type a worn row must have. For a roll, the drawn grade picks a band of
 * the item's range and the value is drawn inside it. For a loaded record, FixItemID must run
 * before RepairGear, which would otherwise replace ids that the shift could still recover.
 */
#include "combat/Equipment.h"

#include <algorithm>

#include "platform/engine/Random.h"

namespace pellmoor {
namespace {

// Must stay in slot order: InfoOf finds an entry by position alone.
constexpr std::array<SlotInfo, 7> kSlotInfo = {{
    {"weapon", "Knockback", "CriticalChance", {2000, 3000}},
    {"armor", "Health", "Mana", {2500, 3500}},
    {"helmet", "SkillAttack", "DamageAbsorption", {2520, 3520}},
    {"pants", "Knockback", "SkillAttack", {2538, 2538}},
    {"shield", "CriticalChance", "Mana", {2558, 2558}},
    {"shoes", "Health", "DamageAbsorption", {2580, 2580}},
    {"gloves", "Knockback", "SkillAttack", {2591, 2591}},
}};

// Weapon, armour, helmet, pants, shield, shoes, gloves.
constexpr HeroGear kStoryGear[2] = {{2000, 2500, 2520, 2538, 2558, 2580, 2591},
                                    {3000, 3500, 3520, 2538, 2558, 2580, 2591}};
constexpr HeroGear kEndlessGear[2] = {{2011, 2509, 2527, 2538, 2560, 2580, 2591},
                                      {3011, 3509, 3527, 2538, 2560, 2580, 2591}};

// Scans from the front, so the first of duplicate ids wins. The result points into the vector and
// dies with any reallocation.
const ITEM* Row(const std::vector<ITEM>& items, int id) {
  for (const ITEM& it : items)
    if (it.id == id) return &it;
  return nullptr;
}

bool IsOfType(const std::vector<ITEM>& items, int id, int type) {
  const ITEM* r = Row(items, id);
  return r && r->type == type;
}

}  // namespace

const SlotInfo& InfoOf(Slot s) { return kSlotInfo[static_cast<std::size_t>(s) - 1]; }

bool SlotOfName(std::string_view name, Slot& out) {
  for (Slot s : kAllSlots)
    if (InfoOf(s).name == name) {
      out = s;
      return true;
    }
  return false;
}

// The whole struct is overwritten, so the worn gloves are set aside first and put back.
void HeroGear::StoryStart(bool sorcerer) {
  const int gloves = glovesID;
  *this = kStoryGear[sorcerer ? 1 : 0];
  glovesID = gloves;
}

void HeroGear::EndlessStart(bool sorcerer) {
  const int pants = pantsID;
  *this = kEndlessGear[sorcerer ? 1 : 0];
  pantsID = pants;
}

int& HeroGear::Id(Slot s) {
  switch (s) {
    case Slot::WEAPON:
      return weaponID;
    case Slot::ARMOR:
      return armorID;
    case Slot::HELMET:
      return helmetID;
    case Slot::PANTS:
      return pantsID;
    case Slot::SHIELD:
      return shieldID;
    case Slot::SHOES:
      return shoesID;
    case Slot::GLOVES:
      break;
  }
  // The gloves leave the switch by break, so this return also serves any value outside the enum.
  return glovesID;
}

int& OptionOf(EquipmentOptions& o, Slot s, int which) {
  const bool second = which != 0;
  switch (s) {
    case Slot::WEAPON:
      return second ? o.weaponOption2 : o.weaponOption1;
    case Slot::ARMOR:
      return second ? o.armorOption2 : o.armorOption1;
    case Slot::HELMET:
      return second ? o.helmetOption2 : o.helmetOption1;
    case Slot::PANTS:
      return second ? o.pantsOption2 : o.pantsOption1;
    case Slot::SHIELD:
      return second ? o.shieldOption2 : o.shieldOption1;
    case Slot::SHOES:
      return second ? o.shoesOption2 : o.shoesOption1;
    case Slot::GLOVES:
      break;
  }
  return second ? o.glovesOption2 : o.glovesOption1;
}

// The cast selects the overload above instead of calling this one again; that overload only picks
// a field, so nothing is written.
int OptionOf(const EquipmentOptions& o, Slot s, int which) {
  return OptionOf(const_cast<EquipmentOptions&>(o), s, which);
}

int PickupOptionGrade(Random& random) {
  // One test per grade from the top, each passing with its own rate.
  constexpr std::array<std::pair<int, int>, 4> kTests = {{{5, 5}, {10, 4}, {20, 3}, {30, 2}}};
  // Every test draws afresh, so grade 4 needs a failed first test: 95 % of 10 % is 9.5 %.
  // Reordering the tests changes all the odds; 47.88 % fall through to grade 1.
  for (const auto& [rate, grade] : kTests)
    if (random.Range(0, 100) < rate) return grade;
  return 1;
}

OptionBand BandOf(int lo, int hi, int grade) {
  if (hi < lo) return {lo, lo};
  const int g = std::clamp(grade, 1, 5);
  // For 10..29 the step is 4, so grade 2 gives 14..17. A remainder widens each band and makes
  // neighbours overlap: 10..30 gives 10..14, then 14..18. Under five values the step is 0 and
  // every grade gets the full range.
  const std::int64_t w = (std::int64_t{hi} - lo + 1) / 5;
  return {static_cast<int>(lo + (g - 1) * w), static_cast<int>(hi - (5 - g) * w)};
}

int RollOption(Random& random, int lo, int hi, int grade) {
  const OptionBand b = BandOf(lo, hi, grade);
  if (b.hi <= b.lo) return b.lo;
  return random.Range(b.lo, b.hi + 1);
}

int OptionPrice(Slot s, int wornId, int selectedChar) {
  if (s == Slot::GLOVES) return 1;
  const int base = InfoOf(s).priceBase[selectedChar == 1 ? 0 : 1];
  // A Knight's weapon 2011 costs 11 / 6 + 1 = 2. An id far below the base goes negative and is
  // clamped to 1; 64 bits keep the subtraction from overflowing.
  const std::int64_t price = (std::int64_t{wornId} - base) / 6 + 1;
  return static_cast<int>(std::clamp<std::int64_t>(price, 1, 1'000'000));
}

bool IsSameType(const std::vector<ITEM>& items, int id1, int id2, bool isEndlessMode) {
  const ITEM* a = Row(items, id1);
  const ITEM* b = Row(items, id2);
  if (!a || !b) return false;
  return a->type == b->type && (isEndlessMode || a->subtype == b->subtype);
}

int FindRequireMoney(const std::vector<ITEM>& items, int id) {
  const ITEM* r = Row(items, id);
  return r ? r->price : 0;
}

// A missing row counts as a wrong type too. The shifted id is not checked again, so a second call
// could move it further.
void FixItemID(HeroGear& gear, const std::vector<ITEM>& items) {
  if (!IsOfType(items, gear.helmetID, 3)) gear.helmetID += 10;
  if (!IsOfType(items, gear.pantsID, 4)) gear.pantsID += 20;
  if (!IsOfType(items, gear.shieldID, 5)) gear.shieldID += 20;
  if (!IsOfType(items, gear.shoesID, 6)) gear.shoesID += 30;
}

GearRepair RepairGear(HeroGear& gear, EquipmentOptions& options, OptionGrades& grades,
                      const std::vector<ITEM>& items, bool isEndlessMode, bool sorcerer) {
  GearRepair fixed;
  HeroGear start;
  if (isEndlessMode)
    start.EndlessStart(sorcerer);
  else
    start.StoryStart(sorcerer);
  for (Slot s : kAllSlots) {
    int& id = gear.Id(s);
    if (!IsOfType(items, id, static_cast<int>(s))) {
      id = start.Id(s);
      ++fixed.ids;
    }
    // Looked up after the id is settled, so the options are measured against the item now worn.
    // Without a row both ranges are 0..0 and the options become 0.
    const ITEM* row = Row(items, id);
    for (int which = 0; which < 2; ++which) {
      int& v = OptionOf(options, s, which);
      const int lo = row ? (which ? row->data5 : row->data3) : 0;
      const int hi = row ? (which ? row->data6 : row->data4) : 0;
      // With a range of 5..9, 12 becomes 9, 3 becomes 5 and -4 becomes 0. Positive values are held
      // at 1 or more, since 0 means none.
      int want = v;
      if (v < 0)
        want = 0;
      else if (v > 0)
        want = hi >= 1 && hi >= lo ? std::clamp(v, std::max(lo, 1), hi) : 0;
      const bool mended = want != v;
      if (mended) {
        v = want;
        ++fixed.options;
      }
      if (s == Slot::GLOVES) continue;
      // A value of 7 with grade 0 gets grade 1; a value mended from -4 to 0 drops its grade 3 to
      // 0.
      int& g = grades.Of(s, which);
      // A value mended to none loses its grade; a sound 0 (a range reaching 0) keeps a sound one.
      const int wantGrade = v == 0 ? (!mended && g >= 0 && g <= 5 ? g : 0) : std::clamp(g, 1, 5);
      if (wantGrade != g) {
        g = wantGrade;
        ++fixed.grades;
      }
    }
  }
  return fixed;
}

std::string_view GradeColor(int grade) {
  switch (grade) {
    case 2:
      return "[66ff00]";
    case 3:
      return "[6699ff]";
    case 4:
      return "[942894]";
    case 5:
      return "[ff9900]";
    default:
      return "[ffffff]";
  }
}

}  // namespace pellmoor
