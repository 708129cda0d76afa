// The twelve boss patterns as data (assets/tables/boss.json), read once when the play scene starts.
//
// A pattern is a list of numbered steps. Each step has a stance, a movement, the actions that run once on
// entering it, the actions that run every frame, and hit rules: the first rule whose attack kind (and
// stance, where it names one) matches a hit runs its actions; a hit no rule matches does nothing. A step
// number the pattern does not know runs the pattern's "otherSteps" rules and goes back to step 0.
//
// Actions are either the boss's named operations (a registry name such as "BossNextStep" or "DrawShield",
// for what really is code) or small parametrised records (a hit with an option, a scheduled call, an
// effect to hide, a counter). Every name in the file is resolved here, so a running boss never meets an
// unknown one.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "combat/CombatTypes.h"

namespace pellmoor {

struct Operation;
struct ComponentType;

// The boss effects, in the order the boss keeps them.
enum class BossEffect : std::uint8_t {
  Stun,
  Guard,  // the defence shield
  WShield,
  RShield,
  BShield,
  Recovery,
  BreathCharge,
  BreathShot,
  PShield,
  Berserk,
};
inline constexpr std::size_t kBossEffectCount = 10;

struct BossAction {
  enum class Kind : std::uint8_t {
    Call,      // a named operation of the boss
    Hit,       // the hit being ruled on lands with `option`
    Stance,    // the stance becomes `stance`
    Step,      // the step becomes `number`
    Hide,      // `effect` is hidden
    Shield,    // the shield `number` is shown (BossShild); -1 the drawn one
    After,     // `operation` is called after `from` s, or a random `from`..`to` s
    Cancel,    // pending calls of `operation` are cancelled
    Recover,   // HP recovery of `amount` of the maximum, repeated every 0.5 s while `stance` holds
    Count,     // the block counter counts one; at `number` it restarts and `then` runs
    FirstHit,  // `then` runs for the first such hit of the cycle only (until the hit lock is cleared)
    HpFalls,   // when HP has fallen `amount` of the maximum below the threshold, `then` runs and the
               // threshold moves down by as much
    Faster,    // the walking factor grows by `amount`
  };
  Kind kind = Kind::Call;
  const Operation* operation = nullptr;
  std::string operationName;  // for After and Cancel: delayed calls go by name
  HitOption option = HitOption::PLAIN;
  BossState stance = BossState::NORMAL;
  bool whileStance = true;  // Recover: repeat while the stance is `stance` (false: until it is)
  BossEffect effect = BossEffect::Stun;
  int number = 0;
  float from = 0, to = 0, amount = 0;
  std::vector<BossAction> then;
};

// Attack kinds a hit rule matches, by attack type.
using AttackKinds = std::bitset<kAttackTypeCount>;

struct BossHitRule {
  std::optional<BossState> stance;  // only in this stance
  AttackKinds kinds;
  std::vector<BossAction> actions;

  bool Matches(AttackType type, BossState now) const {
    return IsAttackType(type) && kinds[static_cast<std::size_t>(type)] && (!stance || *stance == now);
  }
};

struct BossMoveRule {
  enum class Kind : std::uint8_t {
    None,
    Approach,  // toward the hero
    Retreat,   // away from the hero, only left of the retreat line
    FromAfar,  // toward the hero, only right of the retreat line
  };
  Kind kind = Kind::None;
  float factor = 1;                   // times the ground's scroll speed
  bool byWalkingFactor = false;       // and times the boss's walking factor
  const Operation* atLine = nullptr;  // Retreat: called once the boss stands at the line
};

struct BossStep {
  std::optional<BossState> stance;  // none: the stance an action draws
  BossMoveRule move;
  std::vector<BossAction> onEnter;
  std::vector<BossAction> everyFrame;
  std::vector<BossHitRule> hits;
};

struct BossPattern {
  BossList type = BossList::Monster;
  std::vector<BossStep> steps;
  BossStep otherSteps;

  // The step's rules, or the other steps' rules for a number the pattern does not know.
  const BossStep& StepOrOther(int step) const;
  bool Knows(int step) const { return step >= 0 && static_cast<std::size_t>(step) < steps.size(); }
};

// A boss file that cannot be used: the message names the file and the entry.
class BossPatternError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BossPatterns {
 public:
  // Parses and checks a whole file: every boss once, every name known; operation names are looked up in
  // `operations` (the boss component's type). Throws BossPatternError.
  static BossPatterns Parse(std::string_view text, const std::string& file, const ComponentType& operations);

  // Null for Monster.
  const BossPattern* Find(BossList type) const;

 private:
  std::array<std::optional<BossPattern>, 13> byType_;
};

// The boss type of a table row's name; Monster for any name that is not a boss.
BossList BossTypeOfName(std::string_view name);
// The stance named in a boss file; nullopt for a name that is none.
std::optional<BossState> BossStateOfName(std::string_view name);
std::string_view NameOf(BossState s);

}  // namespace pellmoor
