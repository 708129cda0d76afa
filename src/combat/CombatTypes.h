// Enumerations and records that the hero, the monsters, the bosses and the artifacts share: a monster's
// state, the ten attack types and seven hit options through which every attack tells a monster how it is
// hit, and the abilities of the worn artifacts that the combat formulas read.
#pragma once
#include <cstddef>
#include <cstdint>

namespace pellmoor {

// A monster's state. The values are the saved and logged numbers.
enum class MonState : std::uint8_t { READY = 0, MOVE = 1, HIT = 2, DEAD = 3, AIR = 4 };

// How a monster is hit (the `type` of a monster's Hitted). The numbers are fixed: boss hit rules and the
// kill score compare them.
enum class AttackType : int {
  SWORD = 0,           // sword contact, run-boost contact
  SKILL = 1,           // the lightning skill the player casts
  AIR_ATTACK = 2,      // an attack on a monster in the air
  LAMP_EXPLOSION = 3,  // the explosion a LampMagic kill sets off
  SKILL_SECOND = 4,    // the lightning the spell-book artifacts cast
  FIREBALL = 5,
  POWER_SWORD = 6,  // the Knight's charged attack
  LASER = 7,        // the Sorcerer's charged attack
  EXPLOSION = 8,    // an explosion object
  BOMB = 9,
};

// What a boss's stance does to a hit (the `iOption` of a monster's Hitted).
enum class HitOption : int {
  PLAIN = 0,
  REFLECTED = 1,                  // the hero takes the damage, the monster nothing
  FORCED_CRITICAL = 2,            // always critical where the attack can be critical at all
  FORCED_CRITICAL_REFLECTED = 3,  // as REFLECTED, with the critical damage
  HALF_REFLECTED = 4,             // the hero takes half, the monster all, and no number shows on it
  SHIELDED = 5,                   // a quarter of the damage
  IMMUNE = 6,                     // a floating 0 and no damage
};

// Which boss a monster is: the boss row's name selects it; Monster for every other monster.
enum class BossList : int {
  Monster = 0,
  Skeleton_Warrior = 1,
  Cycops = 2,
  Death = 3,
  Troll = 4,
  Mud_Golem = 5,
  Troll_Captain = 6,
  Ettin = 7,
  Horned_Demon = 8,
  Gold_Dragon = 9,
  Green_Dragon = 10,
  Purple_Dragon = 11,
  Red_Dragon = 12
};

// A boss's stance; NORMAL when a boss is created.
enum class BossState : int {
  DEF = 0,
  ATK = 1,
  STUN = 2,
  NORMAL = 3,
  M_SHILD = 4,
  W_SHILD = 5,
  B_SHILD = 6,
  P_SHILD = 7,
  R_SHILD = 8,
  N_BACK = 9,
  CHARGE = 10,
  BREATH = 11
};

inline constexpr std::size_t kAttackTypeCount = 10;
// The one range check of attack types: a value cast from anything else may be none.
constexpr bool IsAttackType(AttackType t) {
  return static_cast<int>(t) >= 0 && static_cast<std::size_t>(t) < kAttackTypeCount;
}

constexpr int ToInt(AttackType t) { return static_cast<int>(t); }
constexpr int ToInt(HitOption o) { return static_cast<int>(o); }

// The abilities of the worn artifacts, all 0 when none is worn. Chances are percentages tested as a
// uniform integer 0..99 below the chance; rates are percentages or points as each comment says.
struct ArtifactAbility {
  std::int32_t chanceHPPotionRecover = 0;    // an HP potion heals 100 % instead of 50 %
  std::int32_t criticalRate = 0;             // points added to the critical chance
  std::int32_t meleeAttackRate = 0;          // percent added to the normal attack
  std::int32_t skillAttackRate = 0;          // percent added to the skill attack
  std::int32_t defenceRate = 0;              // percent added to the defence
  std::int32_t hpMaxRate = 0;                // percent added to the maximum HP
  std::int32_t getGoldRate = 0;              // percent added to each coin drop
  std::int32_t kockbackRate = 0;             // points added to the knock-back chance
  std::int32_t manaRecoverRate = 0;          // shortens the mana recharge step
  std::int32_t manaMaxRate = 0;              // points added to the maximum MP
  std::int32_t chanceManaRecover = 0;        // on a sword hit, restore mana...
  std::int32_t rateManaRecover = 0;          // ...this percent of it
  std::int32_t chanceDropGem = 0;            // points added to the gem drop chance
  std::int32_t chanceProtect = 0;            // on a kill, raise the protection shield
  std::int32_t chanceAirSkill = 0;           // on an air attack, cast the lightning
  std::int32_t chanceAddSkill = 0;           // on a lightning hit, cast extra lightning...
  std::int32_t numAddSkill = 0;              // ...this many times
  std::int32_t chanceHPRecover = 0;          // on a kill, restore HP...
  std::int32_t rateHPRecover = 0;            // ...this percent of it
  std::int32_t chanceManaPotionRecover = 0;  // a mana potion restores 100 % instead of 50 %
  std::int32_t chanceCriticalKnockback = 0;  // on a critical hit, knock the monster up
  std::int32_t rateTreasureReward = 0;       // percent added to an opened chest's gold
  std::int32_t chanceExplosion = 0;          // on a sword kill, the monster explodes
};

// Artifact numbers that the hit rules report as fired, for the controller's flash of the worn slot.
inline constexpr int kArtifactHeartStone = 2;
inline constexpr int kArtifactNecklaceMana = 11;
inline constexpr int kArtifactJewelProtectection = 13;
inline constexpr int kArtifactSpellBookRecluse = 14;
inline constexpr int kArtifactSpellBookDestroyer = 15;
inline constexpr int kArtifactRingHealth = 16;
inline constexpr int kArtifactRingMana = 17;
inline constexpr int kArtifactFeatherGriffon = 18;
inline constexpr int kArtifactLampMagic = 20;

}  // namespace pellmoor
