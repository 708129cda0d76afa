// The hero's numbers: the four attribute levels bought with gems, what they, the worn equipment's options,
// the worn artifacts and the slot's rebirths make of the attack, skill attack, defence, HP, MP and critical
// chance, and the gem and key counters' rules.
//
// Plain values and plain rules, with no scene behind them: the hero component keeps the guarded copies,
// hands the plain values in and writes the results back (labels, bars, saving and sounds stay its own).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "combat/CombatTypes.h"
#include "core/DataTables.h"
#include "core/Guarded.h"
#include "play/Economy.h"

namespace pellmoor {

class Random;

using CharacterTable = std::vector<CharacterProperty>;

inline constexpr int kMaxAttributeLevel = 20;
inline constexpr int kMaxKeys = 999;
inline constexpr std::string_view kUpSound = "sfx_se_ui_clickup_01";
// kNoGemKey, the refusal text of a purchase without enough gems, is the economy's (play/Economy.h).

// Rounds to the nearest integer, a half to the even neighbour: 42.5 gives 42, 43.5 gives 44.
int Nearest(double x);
// 1 + 0.2 per rebirth of the slot: the growth of the hero's table values.
double RebirthFactor(int noRebirth);
// nearest(RebirthFactor(noRebirth) × value), computed exactly on integers so that no float error can tip a
// result across a half. A negative count (a damaged save) counts as no rebirth.
int ApplyRebirth(int value, int noRebirth);

// The two option values of each worn piece, 0 where none. The leg slot is the pants in story mode and the
// gloves in endless mode; the other leg piece's options count for nothing.
struct EquipmentOptions {
  int weaponOption1 = 0, weaponOption2 = 0;  // knock-back, critical chance
  int armorOption1 = 0, armorOption2 = 0;    // health, mana
  int helmetOption1 = 0, helmetOption2 = 0;  // skill attack, damage absorption
  int pantsOption1 = 0, pantsOption2 = 0;    // knock-back, skill attack
  int shieldOption1 = 0, shieldOption2 = 0;  // critical chance, mana
  int shoesOption1 = 0, shoesOption2 = 0;    // health, damage absorption
  int glovesOption1 = 0, glovesOption2 = 0;  // knock-back, skill attack

  int LegOption1(bool isEndlessMode) const { return isEndlessMode ? glovesOption1 : pantsOption1; }
  int LegOption2(bool isEndlessMode) const { return isEndlessMode ? glovesOption2 : pantsOption2; }
};

enum class Attribute : std::uint8_t { STR = 0, DEX = 1, INT = 2, END = 3 };

// The key an attribute level is saved under (after the slot prefix): "str", "dex", "int", "end".
std::string_view AttributeKey(Attribute a);

// What buying one attribute level did.
enum class UpOutcome : std::uint8_t {
  BOUGHT,     // paid, the level rose and its value was recomputed
  MAX_LEVEL,  // already at 20 (or the table has no next row): nothing spent, nothing changed
  NO_GEM,     // too few gems: nothing spent, nothing changed; show kNoGemKey
};

struct UpResult {
  UpOutcome outcome = UpOutcome::MAX_LEVEL;
  Attribute attribute = Attribute::STR;
  int level = 0;              // the attribute's level afterwards
  int price = 0;              // gems the next level costs (0 at the maximum)
  int gemCount = 0;           // gems afterwards
  std::string_view saveKey;   // where the new level is saved, when bought
  bool refreshHpBar = false;  // END bought in endless mode: HP kept its share and the bar must follow

  bool Bought() const { return outcome == UpOutcome::BOUGHT; }
};

struct HeroAttributes {
  // Attribute levels 0..20. The INT level is `intel` because `int` is a C++ keyword; it is saved as "int".
  int str = 0, dex = 0, intel = 0, end = 0;
  int normalAtk = 25;  // base of the normal attack
  int skillAtk = 25;
  int curHp = 100, hpMax = 100;
  int curMp = 100, mpMax = 100;
  int rateCritical = 5;      // percent
  int damageAbsorption = 0;  // helmet's and shoes' second options

  // Recomputes every derived value with the rebirth factor. temp 0 also fills HP and MP; either way they
  // are lowered to their maxima. Refreshing the bars (unless the hero is dead) is the caller's.
  void ApplyData(int temp, const CharacterTable& charArray, const EquipmentOptions& options,
                 const ArtifactAbility& ability, int noRebirth, bool isEndlessMode);
  // After an option change: skill attack, HP, damage absorption, critical chance and MP from the plain table
  // values (no rebirth factor until the next ApplyData), then HP and MP full.
  void ApplyOption(const CharacterTable& charArray, const EquipmentOptions& options,
                   const ArtifactAbility& ability, bool isEndlessMode);

  // Buys one level of an attribute with gems. On BOUGHT the level is raised and its value recomputed from
  // the plain table row (the rebirth factor returns at the next ApplyData); otherwise nothing changes.
  UpResult Up(Attribute a, const CharacterTable& charArray, int gemCount, const EquipmentOptions& options,
              const ArtifactAbility& ability, bool isEndlessMode);
  UpResult UpStr(const CharacterTable& t, int gems, const EquipmentOptions& o, const ArtifactAbility& ab,
                 bool endless) {
    return Up(Attribute::STR, t, gems, o, ab, endless);
  }
  UpResult UpDex(const CharacterTable& t, int gems, const EquipmentOptions& o, const ArtifactAbility& ab,
                 bool endless) {
    return Up(Attribute::DEX, t, gems, o, ab, endless);
  }
  UpResult UpInt(const CharacterTable& t, int gems, const EquipmentOptions& o, const ArtifactAbility& ab,
                 bool endless) {
    return Up(Attribute::INT, t, gems, o, ab, endless);
  }
  UpResult UpEnd(const CharacterTable& t, int gems, const EquipmentOptions& o, const ArtifactAbility& ab,
                 bool endless) {
    return Up(Attribute::END, t, gems, o, ab, endless);
  }
  int Level(Attribute a) const;

  // The normal attack's range against monsters; doubled while the power boost is on. `weapon` is the item
  // row of the worn weapon (data1 and data2 are its lower and upper bonus).
  int GetMinNoramlAtk(const ITEM& weapon, const ArtifactAbility& ability, bool powerBoost) const;
  int GetMaxNormalAtk(const ITEM& weapon, const ArtifactAbility& ability, bool powerBoost) const;
  // A random integer from trunc(0.9 × normalAtk) up to trunc(1.1 × normalAtk), upper end excluded.
  int GetNormalAtk(Random& random) const;
  int GetSkillAtk() const { return skillAtk; }
  // 300 × DEX + 300.
  int GetBombAtk() const;
  int GetRateCritical() const { return rateCritical; }

  // curHp += value, raised to 0 when negative (no upper clamp).
  void AddCurHP(int value);
  // Heals trunc(rate × maximum / 100), capped at the maximum; returns the points actually gained.
  int HealHP(int rate);
  int HealMana(int rate);
};

// The hero's attributes and growth as the hero component keeps them: the valuable numbers guarded in
// memory, beside what the worn equipment and artifacts add. HeroAttributes is the plain copy the rules
// work on.
struct HeroSheet {
  Guarded<int> str{0}, dex{0}, intel{0}, end{0};
  Guarded<int> curHp{100}, hpMax{100}, curMp{100}, mpMax{100};
  int normalAtk = 25;
  int skillAtk = 25;
  int def = 20;
  int rateCritical = 5;
  int maxLevel = 10;
  EquipmentOptions options;  // all 0 until equipment is worn
  ArtifactAbility ability;   // all 0 until artifacts are worn

  HeroAttributes Plain() const;
  // Writes back what the rules computed from Plain(): levels, attacks, critical chance, HP and MP.
  void Take(const HeroAttributes& a);
  // All four attribute levels to `level`.
  void SetLevels(int level);
};

// The defence: the summed defence (data1) of the armor, helmet, pants, shoes and shield rows, raised by the
// artifacts' defence rate, doubled while the power boost is on. The gloves add no defence.
int GetDef(const ITEM& armor, const ITEM& helmet, const ITEM& pants, const ITEM& shoes, const ITEM& shield,
           const ArtifactAbility& ability, bool powerBoost);

// The chance in percent that a hit knocks a monster into the air: weapon's first option + the artifacts'
// knock-back rate + the leg slot's first option + 10.
int KnockbackChance(const EquipmentOptions& options, const ArtifactAbility& ability, bool isEndlessMode);

// Keys after adding n, held within 0..999.
int AddKey(int keyCount, int n);
// Gems after adding n; no bounds beyond those of an int.
int AddGem(int gemCount, int n);

}  // namespace pellmoor
