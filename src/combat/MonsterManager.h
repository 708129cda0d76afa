// A monster on the field: every "Monster(Clone)" of the monster pool carries one. The spawner gives it a
// table row and a kind (0 normal, 1 elite, 2 boss), places it at the right edge turned half a turn, and it
// walks toward the hero at the ground's speed, showing its two walking frames, until it leaves the screen
// and goes back to its pool.
//
// Hits arrive by trigger contact with the hero's attack objects (tags "sword", "power_sword", "laser",
// "explosion", "bomb") or by direct calls (lightning, fireball, air attack); the damage rules decide what a
// hit does, this component moves the monster, shows the number, and at 0 HP runs the death: gold, kill
// chain, score and the release to the pool. The boss patterns come with the bosses.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "combat/CombatTypes.h"
#include "core/DataTables.h"
#include "core/ObjectPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/Render.h"
#include "platform/engine/Routine.h"

namespace pellmoor {

class Sprite;
class Drawable;
class RigidBody;

class MonsterManager : public Component {
 public:
  static void Describe(TypeBuilder<MonsterManager>& b);

  void Configure(const Props& props) override;
  void OnCreate() override;
  void OnStart() override;
  void OnActivate() override;
  void OnFrame(float step) override;
  void OnTrigger(SceneObject& other) override;
  // A press reported by the UI camera: an airborne monster takes an air attack, any other shows its HP.
  void OnPress(bool isDown) override;

  // Stats from the row, by kind: 0 normal, 1 elite (three times the HP, twice the gold), 2 boss; any other
  // kind changes only the level and the name. Then the walking frames and the length of the HP bar.
  void SetData(const MonsterProperty& data, int type);
  // speed = the ground's scroll speed.
  void UpdateSpeed();
  void UpdateHpBar();
  void DisableHpBar();
  // Back into the monster pool on the next frame.
  void DeactiveMonster();
  Routine MonsterPushGO(ScenePool& pool, SceneObject* obj, float waitSecond);
  // A hit by attack type. A boss's hit rules call back with isBoss true and their hit option.
  void Hitted(AttackType type, bool isBoss = false, HitOption iOption = HitOption::PLAIN);
  // Into the air: kind 0 a sword knock-back, 1 the lightning's, 2 the air attack's small one.
  void Knockback(int kind);
  void AirAttack();
  bool IsReleasing() const { return releasing_; }
  MonState GetState() const { return monState; }
  void SetState(MonState s) { monState = s; }

  MonState monState = MonState::READY;
  std::string mon_name;
  int lv = 0;
  int atk = 0;
  int p_def = 0;
  int m_def = 0;
  int hp = 0;
  int hpMax = 0;
  int tempHpMax = 0;
  int drop_money = 0;
  bool isElite = false;
  BossList BossType = BossList::Monster;
  BossState bossState = BossState::NORMAL;
  bool bBossDeath = false;
  int patternCounter = 0;
  float fBossSpeed = 0.5f;
  std::array<PictureId, 2> aniTexture{};
  float aniSpeed = 0.3f;
  float delayTime = 0;
  int aniKey = 0;
  float speed = 0;
  float delayMove = -1000;              // time of the last hit that stops walking; long ago at first
  SceneObject* objMiniHpBar = nullptr;  // the child "miniHpUI"
  Sprite* miniHpBar = nullptr;          // its child "miniHpBar"
  float displayTime = 0;
  int hitDamage = 0;

 private:
  void ShowFrame(int key);
  void Land();
  void KeepFieldInOrder();
  void PlayHitEffect(float seconds);
  void DeathProcess(AttackType type);
  void ShowMiniHpBar();
  Drawable* body_ = nullptr;  // the picture: on a child turned back upright, or on the object itself
  RigidBody* rb_ = nullptr;
  bool releasing_ = false;
};

}  // namespace pellmoor
