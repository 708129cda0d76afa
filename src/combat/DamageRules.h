// The rules of a hit, both ways: what the hero's attacks do to a monster (by attack type and hit option:
// base damage, the random part, criticals, knock-backs and pushes, reflections back to the hero, the
// artifacts that may fire) and what a monster's or a projectile's attack does to the hero (defence,
// absorption, the protection shield).
//
// Pure functions: they take the numbers and one random source and say what happened; moving objects,
// showing numbers, playing sounds and firing artifacts stay with the monster and hero components. The
// random source is drawn in a fixed order (see each function) so that a seeded run repeats itself.
#pragma once
#include <string_view>

#include "combat/CombatTypes.h"
#include "combat/HeroStats.h"

namespace pellmoor {

class Random;

// A percentage chance: passes when a uniform integer 0..99 is below `rate`.
bool IsChance(Random& random, int rate);

// ---- The hero hits a monster ------------------------------------------------------------------------

// The hero's side of a hit on a monster.
struct HeroStrike {
  int minNormalAtk = 0;  // GetMinNoramlAtk() now (power boost included)
  int maxNormalAtk = 0;  // GetMaxNormalAtk() now
  int skillAtk = 0;
  int bombAtk = 0;           // GetBombAtk()
  int rateCritical = 0;      // percent
  int knockbackChance = 10;  // KnockbackChance(): percent
  bool heroDead = false;
  ArtifactAbility ability;
};

// The hero's side of a hit, from its numbers at the moment of the hit.
HeroStrike MakeHeroStrike(const HeroAttributes& hero, const ITEM& weapon, const EquipmentOptions& options,
                          const ArtifactAbility& ability, bool powerBoost, bool isEndlessMode, bool heroDead);

// The monster's side of the hit.
struct MonsterTarget {
  MonState monState = MonState::READY;
  bool isBoss = false;         // a boss (such hits come through the boss hit rules)
  bool isHornedDemon = false;  // the boss that lightning hurts 1000 more
  float scaleX = 128;          // size: 128 normal, 192 elite, 256 boss
  int p_def = 0;
  int m_def = 0;
  int hp = 0;
  int hpMax = 0;
};

// Knockback(kind) kinds; NONE for no knock-back.
enum class KnockKind : int { NONE = -1, GROUND = 0, SKILL = 1, AIR = 2 };

struct MonsterHit {
  // Nothing happens at all: the monster or the hero is dead, or the attack type is unknown.
  bool ignored = false;
  // What the hit counts as: lightning in the air counts as SKILL_SECOND, the second form on the ground as
  // SKILL. A death by this hit scores and counts by it.
  AttackType type = AttackType::SWORD;
  int base = 0;  // base damage of the attack type
  // base + 1..5 (only 1..5 when base is negative), × 1.5 when critical, quartered when SHIELDED. What the
  // hit carries: an IMMUNE or reflected hit carries it without the monster losing it.
  int damage = 0;
  bool critical = false;
  // Movement the monster must make, in this order.
  bool stop = false;                      // delayMove = now: it stops walking for a while
  KnockKind knockback = KnockKind::NONE;  // Knockback(kind)
  int pushForce = 0;                      // a push to the right with this force (0: none)
  bool massTwo = false;                   // the air attack makes the monster heavier (mass 2)
  // Feedback.
  bool airHitEffect = false;  // air-hit sound and effect, and the controller's hit-chain display
  bool vibrate = false;       // Vibrate(1, 0.5, true)
  bool showNumber = false;    // a floating number over the monster...
  int shownNumber = 0;        // ...with this value (critical look when `critical`)
  bool reverseSound = false;  // kReverseSound at kReverseVolume
  // Reflection: the hero takes Hitted(reflectedDamage, true, 0). 0 when nothing comes back.
  int reflectedDamage = 0;
  bool reflected = false;
  // The monster.
  int damageToMonster = 0;  // what its HP loses
  int hpAfter = 0;
  bool hpChanged = false;  // its mini HP bar shows and refreshes (not for a full reflection)
  bool killed = false;     // HP reached 0: the death sequence runs with `type`
  // Artifacts that fired (flash the worn slot with the artifact's number).
  bool necklaceMana = false;    // 11: hero HealMana(rateManaRecover, true)
  int addSkills = 0;            // 15: this many SkillAttack(1), the i-th after i + 0.1 s
  bool airSkill = false;        // 14: hero SkillAttack(1) at once
  bool featherGriffon = false;  // 18: the knock-back above came from a critical hit
};

inline constexpr std::string_view kReverseSound = "sfx_se_reverse_attack";
inline constexpr float kReverseVolume = 2.0f;
// The air-hit feedback: this sound + a random digit 1..2, and the effect turned by a random 0..360 degrees,
// released after 0.6 s.
inline constexpr std::string_view kAirHitSoundPrefix = "sfx_se_midair_hit_effect_0";
inline constexpr std::string_view kAirHitEffect = "FX_Attack_Way";
// What Knockback(kind) plays.
inline constexpr std::string_view kKnockbackSound = "sfx_se_midair_effect_01";

// A monster's Hitted after the boss routing: a boss called with isBoss false first goes through its hit
// rules, which call back with a hit option; every other hit is HitOption::PLAIN.
//
// Random draws, in order: the normal attack N (from min to max, both included); the knock-back or push
// and artifact chances of the attack type; R (1..5); the critical roll (1..100) unless the option forces
// it; the FeatherGriffon chance. Chances of 0 draw nothing.
MonsterHit MonsterHitted(AttackType type, HitOption iOption, const HeroStrike& hero, const MonsterTarget& mon,
                         Random& random);

// ---- A monster or a projectile hits the hero --------------------------------------------------------

struct HeroTarget {
  int def = 0;            // GetDef() now (doubled while the power boost is on)
  int helmetOption2 = 0;  // damage absorption, percent
  int shoesOption2 = 0;   // damage absorption, percent
  int curHp = 0;
  bool shieldShown = false;  // the protection shield
  bool runBoost = false;     // the run boost
};

struct HeroHit {
  bool ignored = false;  // shield or run boost: no number, no sound, no loss
  int r = 0;             // the random part, 1 up to trunc(monAtk / 10) excluded
  int damage = 0;        // the floating number over the hero
  int hpLoss = 0;        // after absorption; never negative
  int curHp = 0;         // HP afterwards, never below 0
  bool dead = false;     // HP reached 0: the death sequence
  bool lowHp = false;    // HP below 100 points but above 0: the potion tip may open
};

// Every hit that reaches the hero: this effect at the hero (released after 0.6 s) and the sound + a random
// digit 1..3.
inline constexpr std::string_view kHeroHitEffect = "FX_Attack";
inline constexpr std::string_view kHitSoundPrefix = "sfx_se_normal_hit_0";

// The hero's Hitted(monAtk, bReturn, type): type 1 halves the part above the defence. bReturn only colours
// the number and is the caller's. One random draw: r.
HeroHit HeroHitted(int monAtk, int type, const HeroTarget& hero, Random& random);

// The attack a monster's contact brings: a random integer from trunc(0.9 × atk) up to trunc(1.1 × atk),
// upper end excluded.
int MonsterContactAttack(int atk, Random& random);

// ---- Knock-back, landing and the rewards of a kill ----------------------------------------------------

struct KnockbackMotion {
  float forceX = 0, forceY = 0;  // world space, pushed once after the velocity is zeroed and gravity is on
  float drag = 3;
};
// Kind 0 (30, 300), kind 1 (10, 100), both with drag 3; kind 2 (5, 50) with drag 1. NONE pushes nothing.
KnockbackMotion KnockbackForce(KnockKind kind);
// The ground a knock-back lifts from (y one above it): -125 for an elite, else -90 for a boss-sized monster,
// else -155.
float KnockbackGround(bool isElite, float scaleX);
// The ground a falling monster lands on, by its size: 256 → -90, 192 → -125, any other -155.
float LandingGround(float scaleX);

// Points of a kill with chain c: 500 per chain step (2500 for an air attack, 5000 for the second lightning
// form), × 10 for an elite, × 20 on a level that is a multiple of 10.
long long KillPoints(int chain, AttackType type, bool isElite, int lv);
// Gold of a kill: drop_money, times lv / 50 above level 50.
int KillGold(int drop_money, int lv);
// Gems a dropped gem is worth: 1 below level 16, lv / 15 from there.
int KillGemValue(int lv);

// Fill amount of an HP or MP bar: 0 when the maximum is 0 or less, otherwise current / maximum within 0..1.
float BarFill(int current, int maximum);

}  // namespace pellmoor
