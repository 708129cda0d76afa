/*
 * Turns the hero's attribute levels into combat values and applies the rules for buying levels,
 * healing and counters. A level picks a table row, ApplyData scales that row by the rebirths, and
 * the option and artifact bonuses are applied on top. ApplyOption and Up work from the plain row
 * instead, so their results lack the rebirth factor until ApplyData runs again. HeroSheet::Plain
 * copies the guarded numbers out for these rules, and Take writes the results back. Sums are made
 * in 64 bits and narrowed by ClampToInt, so extreme saved values saturate instead of overflowing.
 */
#include "combat/HeroStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Math.h"
#include "platform/engine/Random.h"

namespace pellmoor {
namespace {

// The row of a level. A level outside the table (a damaged save or a short table) reads the nearest row;
// an empty table reads a row of zeros.
const CharacterProperty& Row(const CharacterTable& t, int level) {
  // Static because the function returns a reference, which must outlive the call.
  static const CharacterProperty kNone{};
  // This has to come before the clamp: an empty table would make last -1, and std::clamp needs its
  // lower bound not above its upper.
  if (t.empty()) return kNone;
  const int last = static_cast<int>(t.size()) - 1;
  return t[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

// value × (rate + 100) / 100, truncated: how every percentage bonus is applied.
// Both sides are held first so that the product fits in 64 bits whatever a damaged save holds.
int WithRate(std::int64_t value, std::int64_t rate) {
  // Value 250 at rate 15 gives 250 × 115 / 100 = 287. The product stays near 2^61 at most, 2^31
  // from the value and about 2^30 from the rate.
  const std::int64_t v = ClampToInt(value);
  const std::int64_t r = std::clamp<std::int64_t>(rate, -(std::int64_t{1} << 30), std::int64_t{1} << 30);
  return ClampToInt(v * (r + 100) / 100);
}

int SkillAtkOf(int mAtk, const EquipmentOptions& o, const ArtifactAbility& ab, bool endless) {
  // The rates are added, not compounded: artifact 10, helmet 5 and leg 5 make 20, so 200 becomes
  // 240. The first term is widened so that the whole sum is done in 64 bits.
  return WithRate(mAtk, std::int64_t{ab.skillAttackRate} + o.helmetOption1 + o.LegOption2(endless));
}
int HpMaxOf(int hp, const EquipmentOptions& o, const ArtifactAbility& ab) {
  return WithRate(hp, std::int64_t{ab.hpMaxRate} + o.armorOption1 + o.shoesOption1);
}
int RateCriticalOf(int dex, const EquipmentOptions& o, const ArtifactAbility& ab) {
  // These are points on top of a base of 5: DEX 10, weapon 3 and shield 2 give 20. Nothing holds
  // the result to 100.
  return ClampToInt(std::int64_t{dex} + o.weaponOption2 + o.shieldOption1 + ab.criticalRate + 5);
}
int MpMaxOf(const EquipmentOptions& o, const ArtifactAbility& ab) {
  // Mana bonuses are flat points on a base of 100, manaMaxRate included, unlike the percentages of
  // HpMaxOf.
  return ClampToInt(std::int64_t{100} + o.armorOption2 + o.shieldOption2 + ab.manaMaxRate);
}
int AbsorptionOf(const EquipmentOptions& o) {
  return ClampToInt(std::int64_t{o.helmetOption2} + o.shoesOption2);
}

// Expects the row of the level being bought, not of the current one.
int Price(const CharacterProperty& row, Attribute a) {
  switch (a) {
    case Attribute::STR:
      return row.strMoney;
    case Attribute::DEX:
      return row.dexMoney;
    case Attribute::INT:
      return row.intMoney;
    case Attribute::END:
      return row.hpMoney;
  }
  return 0;
}

// trunc(normalAtk × tenths / 10), exact: 0.9 and 1.1 have no exact binary form.
int NormalAtkBound(int normalAtk, int tenths) { return ClampToInt(std::int64_t{normalAtk} * tenths / 10); }

}  // namespace

int Nearest(double x) {
  // NaN and the infinities have no integer value, and casting them would be undefined.
  if (!std::isfinite(x)) return 0;
  const double lo = std::floor(x);
  const double frac = x - lo;
  double r = lo;
  // The parity test compares with 0 because fmod keeps the sign: -2.5 has floor -3, fmod gives -1,
  // so it counts as odd and rounds to -2.
  if (frac > 0.5 || (frac == 0.5 && std::fmod(lo, 2.0) != 0.0)) r = lo + 1;
  // The cast to 64 bits is defined only for values in its range, so the clamp must come first.
  return ClampToInt(static_cast<std::int64_t>(std::clamp(r, -9.2e18, 9.2e18)));
}

double RebirthFactor(int noRebirth) { return 1.0 + 0.2 * std::max(0, noRebirth); }

int ApplyRebirth(int value, int noRebirth) {
  // (1 + 0.2 n) × value = (5 + n) × value / 5, rounded half to even on the exact fraction.
  const std::int64_t num = (std::int64_t{5} + std::max(0, noRebirth)) * value;
  // With value 24 and two rebirths, num is 7 × 24 = 168, q is 33 and rem 3, so the result is 34
  // (33.6 rounded).
  std::int64_t q = num / 5;
  std::int64_t rem = num % 5;  // same sign as num
  // With value -4 and one rebirth, num is -24: q -4 and rem -4 become -5 and 1, and the result
  // stays -5 (-4.8 rounded).
  if (rem < 0) {               // floor division, so that the remainder is 0..4
    q -= 1;
    rem += 5;
  }
  // A fifth is never exactly a half, so rounding to the nearest needs no tie rule here.
  if (rem >= 3) q += 1;
  return ClampToInt(q);
}

std::string_view AttributeKey(Attribute a) {
  switch (a) {
    case Attribute::STR:
      return "str";
    case Attribute::DEX:
      return "dex";
    case Attribute::INT:
      return "int";
    case Attribute::END:
      return "end";
  }
  return "";
}

int HeroAttributes::Level(Attribute a) const {
  switch (a) {
    case Attribute::STR:
      return str;
    case Attribute::DEX:
      return dex;
    case Attribute::INT:
      return intel;
    case Attribute::END:
      return end;
  }
  return 0;
}

// Rebirth growth is rounded first and the percentage is then taken of that result: m_atk 24 with
// two rebirths is 34, and a rate of 10 makes it 37. Normal attack gets the growth but no option.
void HeroAttributes::ApplyData(int temp, const CharacterTable& charArray, const EquipmentOptions& options,
                               const ArtifactAbility& ability, int noRebirth, bool isEndlessMode) {
  normalAtk = ApplyRebirth(Row(charArray, str).p_atk, noRebirth);
  skillAtk =
      SkillAtkOf(ApplyRebirth(Row(charArray, intel).m_atk, noRebirth), options, ability, isEndlessMode);
  hpMax = HpMaxOf(ApplyRebirth(Row(charArray, end).hp, noRebirth), options, ability);
  damageAbsorption = AbsorptionOf(options);
  rateCritical = RateCriticalOf(dex, options, ability);
  mpMax = MpMaxOf(options, ability);
  if (temp == 0) {
    curHp = hpMax;
    curMp = mpMax;
  }
  // This only lowers: a maximum that grew does not heal unless temp is 0.
  curHp = std::min(curHp, hpMax);
  curMp = std::min(curMp, mpMax);
}

// normalAtk is left alone because no option feeds into it.
void HeroAttributes::ApplyOption(const CharacterTable& charArray, const EquipmentOptions& options,
                                 const ArtifactAbility& ability, bool isEndlessMode) {
  skillAtk = SkillAtkOf(Row(charArray, intel).m_atk, options, ability, isEndlessMode);
  hpMax = HpMaxOf(Row(charArray, end).hp, options, ability);
  damageAbsorption = AbsorptionOf(options);
  rateCritical = RateCriticalOf(dex, options, ability);
  mpMax = MpMaxOf(options, ability);
  curHp = hpMax;
  curMp = mpMax;
}

UpResult HeroAttributes::Up(Attribute a, const CharacterTable& charArray, int gemCount,
                            const EquipmentOptions& options, const ArtifactAbility& ability,
                            bool isEndlessMode) {
  UpResult result;
  result.attribute = a;
  result.gemCount = gemCount;
  // A negative level buys as if it were 0, while result.level reports the stored value until the
  // purchase succeeds.
  const int n = std::max(0, Level(a));
  result.level = Level(a);
  // A table without the next row cannot price it: the level is as high as it goes.
  if (n >= kMaxAttributeLevel || n + 1 >= static_cast<int>(charArray.size())) return result;
  const CharacterProperty& next = charArray[static_cast<std::size_t>(n) + 1];
  // The price is filled in before the gem test, so a refusal carries it too.
  result.price = Price(next, a);
  // Having exactly the price is enough: 50 gems for a price of 50 leaves 0.
  if (std::int64_t{gemCount} - result.price < 0) {
    result.outcome = UpOutcome::NO_GEM;
    return result;
  }
  result.outcome = UpOutcome::BOUGHT;
  result.gemCount = ClampToInt(std::int64_t{gemCount} - result.price);
  result.level = n + 1;
  result.saveKey = AttributeKey(a);
  switch (a) {
    case Attribute::STR:
      str = n + 1;
      normalAtk = next.p_atk;
      break;
    case Attribute::DEX:
      dex = n + 1;
      // dex must already hold the new level, since the critical chance is computed from it.
      rateCritical = RateCriticalOf(dex, options, ability);
      break;
    case Attribute::INT:
      intel = n + 1;
      skillAtk = SkillAtkOf(next.m_atk, options, ability, isEndlessMode);
      break;
    case Attribute::END: {
      end = n + 1;
      const int oldMax = hpMax;
      hpMax = HpMaxOf(next.hp, options, ability);
      // HP keeps its share of the maximum: 60 of 120 becomes 75 when the maximum rises to 150. An
      // old maximum of 0 has no share to keep and would divide by zero.
      curHp = oldMax == 0 ? 0 : ClampToInt(std::int64_t{hpMax} * curHp / oldMax);
      if (isEndlessMode) {
        result.refreshHpBar = true;
      } else {
        // Outside endless mode the purchase fills HP, replacing the share computed above.
        curHp = hpMax;
      }
      break;
    }
  }
  return result;
}

// The weapon's bonus joins before the melee rate and the doubling comes last: 40 + 10 at rate 20
// is 60, boosted 120.
int HeroAttributes::GetMinNoramlAtk(const ITEM& weapon, const ArtifactAbility& ability,
                                    bool powerBoost) const {
  const int m = powerBoost ? 2 : 1;
  return ClampToInt(std::int64_t{m} *
                    WithRate(std::int64_t{normalAtk} + weapon.data1, ability.meleeAttackRate));
}

int HeroAttributes::GetMaxNormalAtk(const ITEM& weapon, const ArtifactAbility& ability,
                                    bool powerBoost) const {
  const int m = powerBoost ? 2 : 1;
  return ClampToInt(std::int64_t{m} *
                    WithRate(std::int64_t{normalAtk} + weapon.data2, ability.meleeAttackRate));
}

int HeroAttributes::GetNormalAtk(Random& random) const {
  // For normalAtk 25 the bounds are 22 and 27, so the roll is 22 to 26.
  return random.Range(NormalAtkBound(normalAtk, 9), NormalAtkBound(normalAtk, 11));
}

int HeroAttributes::GetBombAtk() const { return ClampToInt(std::int64_t{300} * dex + 300); }

void HeroAttributes::AddCurHP(int value) {
  curHp = ClampToInt(std::max<std::int64_t>(0, std::int64_t{curHp} + value));
}

int HeroAttributes::HealHP(int rate) {
  const int before = curHp;
  // With maximum 130, rate 25 is worth 32 points; from 110 HP only 20 fit, and 20 is returned.
  curHp = ClampToInt(std::min<std::int64_t>(hpMax, curHp + std::int64_t{rate} * hpMax / 100));
  return curHp - before;
}

int HeroAttributes::HealMana(int rate) {
  const int before = curMp;
  curMp = ClampToInt(std::min<std::int64_t>(mpMax, curMp + std::int64_t{rate} * mpMax / 100));
  return curMp - before;
}

int GetDef(const ITEM& armor, const ITEM& helmet, const ITEM& pants, const ITEM& shoes, const ITEM& shield,
           const ArtifactAbility& ability, bool powerBoost) {
  const std::int64_t sum =
      std::int64_t{armor.data1} + helmet.data1 + pants.data1 + shoes.data1 + shield.data1;
  // The rate is truncated before the doubling: a sum of 55 at rate 10 gives 60, then 120 rather
  // than 121.
  return ClampToInt((powerBoost ? 2 : 1) * std::int64_t{WithRate(sum, ability.defenceRate)});
}

int KnockbackChance(const EquipmentOptions& options, const ArtifactAbility& ability, bool isEndlessMode) {
  return ClampToInt(std::int64_t{options.weaponOption1} + ability.kockbackRate +
                    options.LegOption1(isEndlessMode) + 10);
}

int AddKey(int keyCount, int n) {
  // 998 plus 5 stops at 999, and taking more keys than are held stops at 0.
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{keyCount} + n, 0, kMaxKeys));
}

int AddGem(int gemCount, int n) { return ClampToInt(std::int64_t{gemCount} + n); }

// def, maxLevel, options and ability stay in the sheet, so callers pass the options and ability to
// the rules separately. The sheet has no damage absorption, so the copy holds its default 0 until
// ApplyData or ApplyOption sets it.
HeroAttributes HeroSheet::Plain() const {
  HeroAttributes a;
  a.str = str.Get();
  a.dex = dex.Get();
  a.intel = intel.Get();
  a.end = end.Get();
  a.normalAtk = normalAtk;
  a.skillAtk = skillAtk;
  a.curHp = curHp.Get();
  a.hpMax = hpMax.Get();
  a.curMp = curMp.Get();
  a.mpMax = mpMax.Get();
  a.rateCritical = rateCritical;
  return a;
}

void HeroSheet::Take(const HeroAttributes& a) {
  str.Set(a.str);
  dex.Set(a.dex);
  intel.Set(a.intel);
  end.Set(a.end);
  normalAtk = a.normalAtk;
  skillAtk = a.skillAtk;
  rateCritical = a.rateCritical;
  hpMax.Set(a.hpMax);
  mpMax.Set(a.mpMax);
  curHp.Set(a.curHp);
  curMp.Set(a.curMp);
}

// Only the levels change; attacks and maxima keep their old values until they are recomputed and
// taken back.
void HeroSheet::SetLevels(int level) {
  str.Set(level);
  dex.Set(level);
  intel.Set(level);
  end.Set(level);
}

}  // namespace pellmoor
