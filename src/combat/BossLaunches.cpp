// The play scene controller's launches of the boss projectiles and the special
// items' hazards, and the boss call button. The objects themselves decide what
// they hit (HornShotManager, MeteoManager).
#include <string>

#include "combat/MeteoManager.h"
#include "combat/MonsterManager.h"
#include "core/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
#include "play/FxManager.h"
#include "play/GameManager.h"

namespace pellmoor {

namespace {

// Called before a push, so that the force acts on a body at rest and not on speed left from an
// earlier use of the pooled object.
void StandStill(SceneObject &obj) {
  if (RigidBody *rb = obj.Get<RigidBody>()) rb->velocity = {0, 0};
}

void Push(SceneObject &obj, Vec2 force) {
  if (RigidBody *rb = obj.Get<RigidBody>()) rb->AddForce(force);
}

// A boss projectile from a boss's world position, a little lower, pushed at the
// hero.
SceneObject *LaunchAtHero(ScenePool &pool, Vec3 from, Random &rnd) {
  // The result is null when the pool was not created or gives nothing; the callers then note
  // nothing as taken.
  if (!pool.IsCreated()) return nullptr;
  SceneObject *shot = pool.pop();
  if (!shot) return nullptr;
  // Only x and y come from the boss; the shot keeps its own depth.
  const Vec3 old = shot->Position();
  shot->SetPosition({from.x, from.y - 0.1f, old.z});
  shot->SetActive(true);
  StandStill(*shot);
  // Range on whole numbers leaves out its upper end, so the force runs from -199 to -160 and
  // points left.
  Push(*shot, {static_cast<float>(rnd.Range(-199, -159)), 0});
  return shot;
}

}  // namespace

void GameManager::DescribeBoss(TypeBuilder<GameManager> &b) {
  b.Op("PickupMeteo", &GameManager::PickupMeteo)
      .Op("ShootMeteo", &GameManager::ShootMeteo)
      .Op("PickupBomb", &GameManager::PickupBomb)
      .Op("ClickCallBoss", &GameManager::ClickCallBossButton);
}

void GameManager::PickupHornshot(Vec3 position) {
  if (SceneObject *shot = LaunchAtHero(Pool(PoolId::Hornshot), position, GetEngine().GetRandom()))
    NoteTaken(PoolId::Hornshot, shot);
}

void GameManager::PickupBossFire(Vec3 position) {
  if (SceneObject *fire = LaunchAtHero(Pool(PoolId::BossFire), position, GetEngine().GetRandom()))
    NoteTaken(PoolId::BossFire, fire);
}

void GameManager::PickupMeteo() {
  Random &rnd = GetEngine().GetRandom();
  // Five separate calls, each with its own delay of up to 0.4 s, spread the meteors out. The name
  // must stay the one DescribeBoss registers for ShootMeteo.
  for (int i = 0; i < 5; ++i) CallLater("ShootMeteo", rnd.Range(0.0f, 0.4f));
}

void GameManager::ShootMeteo() {
  if (!Pool(PoolId::Meteo).IsCreated()) return;
  SceneObject *meteo = Pool(PoolId::Meteo).pop();
  if (!meteo) return;
  NoteTaken(PoolId::Meteo, meteo);
  Random &rnd = GetEngine().GetRandom();
  // The start is high up at x -620 to -231; the push below sends the meteor right and down.
  meteoPos = {static_cast<float>(rnd.Range(-620, -230)), 500, -6};
  meteo->SetLocalPosition(meteoPos);
  meteo->SetActive(true);
  StandStill(*meteo);
  Push(*meteo, {100, -120});
  if (auto *m = meteo->Get<MeteoManager>()) m->Launch();
}

void GameManager::PickupBomb() {
  if (!Pool(PoolId::Bomb).IsCreated()) return;
  SceneObject *bomb = Pool(PoolId::Bomb).pop();
  if (!bomb) return;
  NoteTaken(PoolId::Bomb, bomb);
  Random &rnd = GetEngine().GetRandom();
  bombPos = {-130, -150, -5};
  bomb->SetLocalPosition(bombPos);
  bomb->SetActive(true);
  StandStill(*bomb);
  // Thrown up and to the right: 60 to 149 across, 80 to 149 upward.
  Push(*bomb, {static_cast<float>(rnd.Range(60, 150)), static_cast<float>(rnd.Range(80, 150))});
}

void GameManager::ClickCallBoss(int num) {
  if (num == 0) num = posStage + 1;
  log::Info("ClickCallBoss : " + std::to_string(num));
  // A boss sits in every tenth row, counted from 0: with posStage 2, a num of 0 becomes 3 and the
  // row is 29.
  const int row = num * 10 - 1;
  // A stage number outside the table calls nothing rather than a row that is
  // not there.
  if (row < 0 || static_cast<std::size_t>(row) >= monsterArray.size() || !Pool(PoolId::Monster).IsCreated()) {
    log::Warning("no boss row " + std::to_string(row));
    return;
  }
  isBossStage = true;
  SetShown(objBossButton, false);
  SceneObject *boss = Pool(PoolId::Monster).pop();
  if (!boss) return;
  NoteTaken(PoolId::Monster, boss);
  boss->SetLocalPosition({500, -90, -2});
  // BossManager's Approach counts on this half turn: the boss walks along its own +x, which now
  // points left.
  boss->SetLocalRotation(-180);
  StandStill(*boss);
  auto *m = boss->Get<MonsterManager>();
  if (m) {
    // Kind 2 is the value BossManager::OnSetData takes for a boss. The data goes in before
    // SetActive, so the boss does not show with the data of the object's last use.
    m->SetData(monsterArray[static_cast<std::size_t>(row)], 2);
    m->UpdateSpeed();
  }
  boss->SetLocalScale(DoubleSize);
  boss->SetActive(true);
  if (m) m->UpdateHpBar();
  if (FxManager *fx = FxManager::Instance())
    if (SceneObject *e = fx->PlayFor("FX_Heal", boss->Position(), 1.1f)) {
      const Vec3 p = e->LocalPosition();
      e->SetLocalPosition({p.x, p.y, -5});
    }
  PlayEffectSound("sfx_se_boss_appearance_effect_01", 0.65f);
  Shake(0.2f, 0.005f);
}

}  // namespace pellmoor
