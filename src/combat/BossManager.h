// The pattern of a boss: the stage's last monster is a MonsterManager set up as kind 2, and this
// component, attached to the same object when that happens, runs the boss's pattern from the boss file
// (BossPattern.h) every frame: a stance per step, its own movement, once-per-step actions, step changes
// scheduled as delayed calls, and the hit rules that decide per stance which attacks hurt it, which
// bounce back to the hero and which change the step. It also owns the boss effects (stun stars, the
// shields, HP recovery, the breath) and the operations the file names for what is code: the shield draw,
// horn shots, angel calls, boss fire and HP recovery.
//
// The stance, step, type and speed factor are MonsterManager's fields (the contact and damage rules read
// them); the rest of the pattern state lives here.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/BossPattern.h"
#include "combat/CombatTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace pellmoor {

class MonsterManager;
class Resources;
struct MonsterProperty;

class BossManager : public Component {
 public:
  static void Describe(TypeBuilder<BossManager> &b);

  // MonsterManager::SetData's hook: kind 2 attaches (or reuses) the pattern and
  // starts it; any other kind turns a pattern left over from an earlier life of
  // the pooled object off.
  static void OnSetData(MonsterManager &monster, const MonsterProperty &data, int kind);
  // The hit rules of the boss on `monster`; false when it has no pattern (an
  // ordinary hit follows).
  static bool RouteHit(MonsterManager &monster, AttackType type);
  // The boss on `monster` has died: its pattern, routines and effects stop.
  static void OnDeath(MonsterManager &monster);

  // Counted over the whole process, for the run report.
  static int BossesMet();
  static int BossesBeaten();
  // Reads the templates of the effects every boss is given, so that the first boss reads no file.
  static void ReadEffectTemplates(Resources &res);

  void OnFrame(float step) override;
  void OnDeactivate() override;
  void OnDestroy() override;

  void CheckBoss(const MonsterProperty &data);
  void SetBossEffect();
  // The current step's rules for this frame: movement, stance, actions.
  void SetBossPattern(BossList type);
  void BossMove(BossList type);
  void BossHitted(AttackType type);

  void BossNextStep();
  void BossPreviousStep();
  void BossFirstStep();
  void setBossStep(int step);
  void BossRandomStep();

  // Shows shield 0 blue, 1 red, 2 white, 3 purple or 4 the defence shield; any other number none.
  void BossShild(int shield);
  void BossStun();
  void RecoverHp();
  void BossBreathCharge();
  void BossBreathShot();
  void DisableAllEffect();
  void DeathPlayer();

  Routine HornShotSpawn();
  Routine AngleSpawn();
  // One boss fire on the next frame.
  Routine BossFireSpawn();
  // Boss fire every 0.4 to 1.3 s while the stance is ATK.
  Routine BossFireRain();
  // Heals `percent` of the maximum HP now and every 0.5 s while the stance is `stance` (whileIn) or until
  // it is (not whileIn).
  Routine BossRecoverHp(float percent, BossState stance, bool whileIn);

  // For observers (the headless player, tests): what the boss shows.
  MonsterManager *Monster() const { return monster_; }
  BossList Type() const;
  BossState State() const;
  std::string_view StanceName() const { return NameOf(State()); }
  // False while the boss file could not be used: the boss stands and takes plain hits.
  bool HasPattern() const { return pattern_ != nullptr; }

  bool bKeyLock = false;
  bool bHittLock = false;
  bool isShiled = false;
  int iSelectShild = 0;
  int tempRandom = 0;
  int blockCount = 0;
  SceneObject *objBossStun = nullptr, *objDefShild = nullptr, *objWShild = nullptr, *objRShild = nullptr,
              *objBShild = nullptr, *objHpRecover = nullptr, *objBreathCharge = nullptr,
              *objBreathShot = nullptr, *objPShild = nullptr, *objBerserk = nullptr;

 private:
  int Step() const;
  void SetStance(BossState s);
  // True the first time the current step's once-actions are asked for; marks
  // them done.
  bool Once();
  void Show(SceneObject *effect, float up, float toward);
  static void Hide(SceneObject *effect);
  void Run(const std::vector<BossAction> &actions, AttackType hit);
  void Run(const BossAction &a, AttackType hit);
  void Approach(float factor);
  bool CanWalk() const;
  void Retreat(float factor);
  void DestroyEffects();
  std::array<SceneObject **, kBossEffectCount> Effects();

  // Named operations the boss file refers to.
  void DrawShield();
  void Halt();
  void UnlockHits();
  void ResetBlockCount();
  void StopRoutines();
  void StartHornShots();
  void StartAngelCalls();
  void StartBossFire();
  void StartFireRain();

  MonsterManager *monster_ = nullptr;
  const BossPattern *pattern_ = nullptr;  // from the scene's boss book; null: none to run
  bool active_ = false;                   // a live boss (kind 2, not dead)
  double appearedAt_ = 0;                 // game time, for the log line of a beaten boss
};

// The boss patterns of the play scene, read from the boss file when the scene is created. It sits on the
// object the monsters live under; a file that cannot be used is logged with the file and the entry, and
// the bosses of that scene then stand without patterns.
class BossBook : public Component {
 public:
  void Configure(const Props &props) override;
  void OnCreate() override;
  // Null when the file could not be used.
  const BossPattern *Find(BossList type) const;
  const std::string &Error() const { return error_; }

 private:
  std::string file_ = "tables/boss.json";
  std::optional<BossPatterns> patterns_;
  std::string error_;
};

}  // namespace pellmoor
