// The pattern of a boss: the stage's last monster is a MonsterManager set up as
// kind 2, and this component, attached to the same object when that happens,
// runs its numbered steps every frame: a stance per step, its own movement,
// once-per-step actions, step changes scheduled as delayed calls, and the hit
// rules that decide per stance which attacks hurt it, which bounce back to the
// hero and which change the step. It also owns the boss effects (stun stars,
// the shields, HP recovery, the breath) and the routines a boss runs: horn
// shots, angel calls, fire rain and HP recovery.
//
// The stance, step, type and speed factor are MonsterManager's fields (the
// contact and damage rules read them); the rest of the pattern state lives
// here.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace pellmoor {

class MonsterManager;
struct MonsterProperty;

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

// The boss type of a table row's name; Monster for any name that is not a boss.
BossList BossTypeOfName(std::string_view name);

class BossManager : public Component {
 public:
  static void Describe(TypeBuilder<BossManager> &b);

  // MonsterManager::SetData's hook: kind 2 attaches (or reuses) the pattern and
  // starts it; any other kind turns a pattern left over from an earlier life of
  // the pooled object off.
  static void OnSetData(MonsterManager &monster, const MonsterProperty &data, int kind);
  // The hit rules of the boss on `monster`; false when it has no pattern (an
  // ordinary hit follows).
  static bool RouteHit(MonsterManager &monster, int type);
  // The boss on `monster` has died: its pattern, routines and effects stop.
  static void OnDeath(MonsterManager &monster);

  // Counted over the whole process, for the run report.
  static int BossesMet();
  static int BossesBeaten();

  void OnFrame(float step) override;
  void OnDeactivate() override;
  void OnDestroy() override;

  void CheckBoss(const MonsterProperty &data);
  void SetBossEffect();
  void SetBossPattern(int type);
  void BossMove(int type);
  void BossHitted(int type);

  void BossNextStep();
  void BossPreviousStep();
  void BossFirstStep();
  void setBossStep(int step);
  void BossRandomStep();

  void BossShild(int iOption);
  void BossStun();
  void RecoverHp();
  void BossBreathCharge();
  void BossBreathShot();
  void DisableAllEffect();
  void DeathPlayer();

  Routine HornShotSpawn();
  Routine AngleSpawn();
  Routine BossFireSpawn();
  Routine BossRecoverHp(float percent);

  MonsterManager *Monster() const { return monster_; }
  BossList Type() const;
  BossState State() const;
  int Step() const;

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
  void SetStance(BossState s);
  // True the first time the current step's once-actions are asked for; marks
  // them done.
  bool Once();
  void Show(SceneObject *effect, float up, float toward);
  static void Hide(SceneObject *effect);
  void Plain(int type, int option = 0);
  void DrawShield();
  void ShieldHit(int type);
  void BlockCount();
  void Approach(float factor);
  bool CanWalk() const;
  void Retreat(float factor);
  void DestroyEffects();
  std::array<SceneObject **, 10> Effects();

  void RunSkeletonWarrior(int step);
  void RunCycops(int step);
  void RunDeath(int step);
  void RunTroll(int step);
  void RunMudGolem(int step);
  void RunTrollCaptain(int step);
  void RunEttin(int step);
  void RunHornedDemon(int step);
  void RunGoldDragon(int step);
  void RunGreenDragon(int step);
  void RunPurpleDragon(int step);
  void RunRedDragon(int step);

  MonsterManager *monster_ = nullptr;
  bool active_ = false;    // a live boss pattern (kind 2, not dead)
  double appearedAt_ = 0;  // game time, for the log line of a beaten boss
};

}  // namespace pellmoor
