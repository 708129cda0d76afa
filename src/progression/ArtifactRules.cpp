/*
 * Turns artifact numbers and levels into hero abilities, tooltip values and award outcomes, with
 * functions that work on the values passed in. Artifacts count from 1 and 0 stands for none, so
 * tables and the ownership text are indexed by number minus one after a range check. ApplyArtfact
 * holds the formulas; AbilityOfWorn and TooltipValues both go through it, except that artifact 15
 * has its own tooltip formula. Ownership has to be mended before the worn slots, because
 * RepairWorn checks them against it.
 */
#include "progression/ArtifactRules.h"

#include <algorithm>

namespace pellmoor {

namespace {

using LevelField = std::int32_t ArtifactLevel::*;
// Position is the artifact number minus one, so this order has to agree with kNames and the cases
// of ApplyArtfact. Swapping two entries would silently read and write another artifact's level.
constexpr std::array<LevelField, kArtifactTotal> kLevelFields = {
    &ArtifactLevel::SkullRingLevel,          &ArtifactLevel::HeartStoneLevel,
    &ArtifactLevel::RingStrengthLevel,       &ArtifactLevel::MagicBookLevel,
    &ArtifactLevel::NecklaceDefenceLevel,    &ArtifactLevel::MushroomLifeLevel,
    &ArtifactLevel::EyeTreaureLevel,         &ArtifactLevel::SkullAccessoryLevel,
    &ArtifactLevel::ManaMarbleLevel,         &ArtifactLevel::MushroomManaLevel,
    &ArtifactLevel::NecklaceManaLevel,       &ArtifactLevel::NecklaceTreasureLevel,
    &ArtifactLevel::JewelProtectectionLevel, &ArtifactLevel::SpellBookRecluseLevel,
    &ArtifactLevel::SpellBookDestroyerLevel, &ArtifactLevel::RingHealthLevel,
    &ArtifactLevel::RingManaLevel,           &ArtifactLevel::FeatherGriffonLevel,
    &ArtifactLevel::CandlestickLuckLevel,    &ArtifactLevel::LampMagicLevel,
};

constexpr std::array<std::string_view, kArtifactTotal> kNames = {
    "SkullRing",    "HeartStone",       "RingStrength",       "MagicBook",        "NecklaceDefence",
    "MushroomLife", "EyeTreaure",       "SkullAccessory",     "ManaMarble",       "MushroomMana",
    "NecklaceMana", "NecklaceTreasure", "JewelProtectection", "SpellBookRecluse", "SpellBookDestroyer",
    "RingHealth",   "RingMana",         "FeatherGriffon",     "CandlestickLuck",  "LampMagic",
};

bool InRange(int num) { return num >= 1 && num <= kArtifactTotal; }

void Warn(std::vector<std::string>* warnings, std::string line) {
  if (warnings) warnings->push_back(std::move(line));
}

}  // namespace

int ArtifactLevel::Of(int num) const { return InRange(num) ? this->*kLevelFields[num - 1] : 0; }

void ArtifactLevel::Set(int num, int level) {
  if (InRange(num)) this->*kLevelFields[num - 1] = level;
}

int ArtifactLevel::Sum() const {
  int sum = 0;
  for (LevelField f : kLevelFields) sum += this->*f;
  return sum;
}

std::string_view ArtifactName(int num) { return InRange(num) ? kNames[num - 1] : std::string_view{}; }

// Fields are assigned, not summed, and no two cases share one, so the order of the worn slots does
// not matter. The level is not clamped here, and level 0 still gives the constant part: artifact 1
// sets criticalRate to 3 at level 0 and 23 at level 10.
void ApplyArtfact(ArtifactAbility& a, int num, int L) {
  switch (num) {
    case 1:
      a.criticalRate = 2 * L + 3;
      break;
    case 2:
      a.chanceHPPotionRecover = 3 * L + 7;
      break;
    case 3:
      a.meleeAttackRate = 2 * L + 8;
      break;
    case 4:
      a.skillAttackRate = 2 * L + 8;
      break;
    case 5:
      a.defenceRate = 2 * L + 8;
      break;
    case 6:
      a.hpMaxRate = 2 * L + 8;
      break;
    case 7:
      a.getGoldRate = 2 * L + 8;
      break;
    case 8:
      a.kockbackRate = 2 * L + 8;
      break;
    case 9:
      a.manaRecoverRate = 2 * L + 8;
      break;
    case 10:
      a.manaMaxRate = 2 * L + 8;
      break;
    case 11:
      a.chanceManaRecover = 2 * L + 3;
      a.rateManaRecover = 2 * L + 8;
      break;
    case 12:
      a.chanceDropGem = 3 * L + 7;
      break;
    case 13:
      a.chanceProtect = 2 * L + 3;
      break;
    case 14:
      a.chanceAirSkill = 2 * L + 8;
      break;
    case 15:
      a.chanceAddSkill = 2 * L + 10;
      // Adding 1 before the integer division does the rounding up: levels 1 and 2 give 2, level 3
      // gives 3 and level 10 gives 6.
      a.numAddSkill = (L + 1) / 2 + 1;  // L/2 + 1, rounded up
      break;
    case 16:
      a.chanceHPRecover = 2 * L + 3;
      a.rateHPRecover = 2 * L + 8;
      break;
    case 17:
      a.chanceManaPotionRecover = 3 * L + 7;
      break;
    case 18:
      a.chanceCriticalKnockback = 4 * L + 16;
      break;
    case 19:
      a.rateTreasureReward = 4 * L + 16;
      break;
    case 20:
      a.chanceExplosion = 2 * L + 3;
      break;
    default:
      break;
  }
}

ArtifactAbility AbilityOfWorn(const std::array<int, kArtifactWornSlots>& worn, const ArtifactLevel& levels) {
  ArtifactAbility a;
  for (int num : worn) ApplyArtfact(a, num, std::clamp(levels.Of(num), 0, kArtifactMaxLevel));
  return a;
}

// One pass copies each '1' in place and leaves the rest at '0', so a wrong length and stray
// characters share a single warning. For example "1x1" becomes "101" followed by seventeen zeros.
std::string RepairOwnership(std::string_view stored, std::vector<std::string>* warnings) {
  std::string out(kArtifactTotal, '0');
  bool bad = stored.size() != static_cast<std::size_t>(kArtifactTotal);
  for (std::size_t i = 0; i < stored.size() && i < out.size(); ++i) {
    if (stored[i] == '1')
      out[i] = '1';
    else if (stored[i] != '0')
      bad = true;
  }
  if (bad)
    Warn(warnings, "the stored artifact ownership \"" + std::string(stored.substr(0, 40)) +
                       "\" is not twenty 0/1 characters; reading it as \"" + out + "\"");
  return out;
}

int RepairLevel(int num, int stored, std::vector<std::string>* warnings) {
  const int level = std::clamp(stored, 0, kArtifactMaxLevel);
  if (level != stored)
    Warn(warnings, "the stored level " + std::to_string(stored) + " of " + std::string(ArtifactName(num)) +
                       " is outside 0..10; reading " + std::to_string(level));
  return level;
}

// Slots keep their positions: with only artifact 3 owned, {3, 3, 25} becomes {3, 0, 0} with two
// warnings. Repeats are looked for in the result, so the first valid slot holding an artifact
// keeps it.
std::array<int, kArtifactWornSlots> RepairWorn(const std::array<int, kArtifactWornSlots>& stored,
                                               std::string_view ownership,
                                               std::vector<std::string>* warnings) {
  std::array<int, kArtifactWornSlots> out{};
  for (int i = 0; i < kArtifactWornSlots; ++i) {
    const int num = stored[i];
    if (num == 0) continue;
    const std::string slot = "worn slot " + std::to_string(i + 1);
    if (!InRange(num)) {
      Warn(warnings, "the " + slot + " holds " + std::to_string(num) + ", no artifact; emptying it");
    } else if (!IsOwned(ownership, num)) {
      Warn(warnings, "the " + slot + " holds " + std::string(ArtifactName(num)) + ", not owned; emptying it");
    } else if (std::find(out.begin(), out.end(), num) != out.end()) {
      Warn(warnings, "the " + slot + " repeats " + std::string(ArtifactName(num)) + "; emptying it");
    } else {
      out[i] = num;
    }
  }
  return out;
}

bool IsOwned(std::string_view ownership, int num) {
  // The length test comes before the indexing, so a number past the end of a short text counts as
  // not owned instead of reading out of bounds.
  return InRange(num) && static_cast<std::size_t>(num) <= ownership.size() && ownership[num - 1] == '1';
}

int OwnedCount(std::string_view ownership, int cnt) {
  int n = 0;
  for (int i = 1; i <= cnt && i <= kArtifactTotal; ++i) n += IsOwned(ownership, i) ? 1 : 0;
  return n;
}

int NotMaxNumber(const ArtifactLevel& levels) {
  for (int i = 1; i <= kArtifactTotal; ++i)
    if (levels.Of(i) != kArtifactMaxLevel) return i;
  return 0;
}

// With posStage 4, a stage clear gives artifact 5 for draws 1 to 12 and the drawn number itself
// for 13 to 20.
int ArtifactForWin(int type, int draw, int posStage, const ArtifactLevel& levels) {
  int num = draw;
  if (type == 0 && num <= 12) num = posStage + 1;
  // The range check is needed beside the level test, because Of answers 0 for an unknown number,
  // which would otherwise pass as an artifact still below 10.
  if (levels.Of(num) == kArtifactMaxLevel || !InRange(num)) num = NotMaxNumber(levels);
  return num;
}

// Takes the level before the win. Level 0 becomes 1, saved without a message; 1 to 9 rise by one
// with the Upgrade message. Level 10 stays at 10 with the MaxLevel message, and save remains
// false.
ArtifactLevelUp LevelUp(int num, int level) {
  ArtifactLevelUp r;
  r.level = level + 1;
  if (r.level > kArtifactMaxLevel) {
    r.level = kArtifactMaxLevel;
    r.message = ArtifactLevelUp::Message::MaxLevel;
    r.delay = 5.5f;
    return r;
  }
  r.save = true;
  if (r.level >= 2) {
    r.message = ArtifactLevelUp::Message::Upgrade;
    r.delay = num == 20 ? 5.0f : 5.5f;
  }
  return r;
}

// Unlike RepairWorn, this closes gaps: {0, 7, 4} becomes {7, 4, 0}. At most one number is placed
// per worn slot, so next cannot run past the end.
std::array<int, kArtifactWornSlots> HudStrip(const std::array<int, kArtifactWornSlots>& worn) {
  std::array<int, kArtifactWornSlots> out{};
  std::size_t next = 0;
  for (int num : worn) {
    if (!InRange(num) || std::find(out.begin(), out.end(), num) != out.end()) continue;
    out[next++] = num;
  }
  return out;
}

std::array<int, 2> TooltipValues(int num, int level) {
  // These are the values ApplyArtfact gives one level lower: at level 3 the text shows 14 and 2,
  // while level 3 applies 16 and 3.
  if (num == 15) return {2 * level + 8, level / 2 + 1};  // (L - 1)/2 + 1, rounded up
  ArtifactAbility a;
  ApplyArtfact(a, num, level);
  switch (num) {
    case 1:
      return {a.criticalRate, 0};
    case 2:
      return {a.chanceHPPotionRecover, 0};
    case 3:
      return {a.meleeAttackRate, 0};
    case 4:
      return {a.skillAttackRate, 0};
    case 5:
      return {a.defenceRate, 0};
    case 6:
      return {a.hpMaxRate, 0};
    case 7:
      return {a.getGoldRate, 0};
    case 8:
      return {a.kockbackRate, 0};
    case 9:
      return {a.manaRecoverRate, 0};
    case 10:
      return {a.manaMaxRate, 0};
    case 11:
      return {a.chanceManaRecover, a.rateManaRecover};
    case 12:
      return {a.chanceDropGem, 0};
    case 13:
      return {a.chanceProtect, 0};
    case 14:
      return {a.chanceAirSkill, 0};
    case 16:
      return {a.chanceHPRecover, a.rateHPRecover};
    case 17:
      return {a.chanceManaPotionRecover, 0};
    case 18:
      return {a.chanceCriticalKnockback, 0};
    case 19:
      return {a.rateTreasureReward, 0};
    case 20:
      return {a.chanceExplosion, 0};
    default:
      return {0, 0};
  }
}

std::string FormatTooltip(std::string_view text, int num, int level) {
  const std::array<int, 2> v = TooltipValues(num, level);
  std::string out(text);
  const std::array<std::string_view, 2> marks = {"[%1]", "[%2]"};
  for (std::size_t m = 0; m < marks.size(); ++m) {
    const std::string value = std::to_string(v[m]);
    // The search resumes after the inserted number, so a mark used several times is replaced
    // throughout. An artifact with one value puts 0 in place of "[%2]".
    for (std::size_t at = out.find(marks[m]); at != std::string::npos;
         at = out.find(marks[m], at + value.size()))
      out.replace(at, marks[m].size(), value);
  }
  return out;
}

}  // namespace pellmoor
