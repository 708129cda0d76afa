/*
 * Takes objects from GameManager's pools and sends them off with a physics push; the boss call
 * fetches a monster the same way but leaves it to walk by itself. The shots, meteors and bomb
 * share one order: take, place, activate, clear the velocity, push. When there is no GameManager
 * or the pool hands out nothing, the launch is dropped without a message.
 */
#include "combat/ProjectileLauncher.h"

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

// A pooled body may still carry the velocity of its last flight. Clearing it first makes the
// following push start from rest, so equal forces give equal launches.
void StandStill(SceneObject& obj) {
  if (RigidBody* rb = obj.Get<RigidBody>()) rb->velocity = {0, 0};
}

void Push(SceneObject& obj, Vec2 force) {
  if (RigidBody* rb = obj.Get<RigidBody>()) rb->AddForce(force);
}

// A boss projectile from a boss's world position, a little lower, pushed at the hero.
void LaunchAtHero(PoolId pool, Vec3 from, Random& rnd) {
  GameManager* gm = GameManager::Instance();
  SceneObject* shot = gm ? gm->Take(pool) : nullptr;
  if (!shot) return;
  // Only x and y come from the boss; the shot keeps its own z and with it its depth in the scene.
  const Vec3 old = shot->Position();
  shot->SetPosition({from.x, from.y - 0.1f, old.z});
  shot->SetActive(true);
  StandStill(*shot);
  // Negative x sends the shot left, with a strength that differs from shot to shot.
  Push(*shot, {static_cast<float>(rnd.Range(-199, -159)), 0});
}

}  // namespace

ProjectileLauncher* ProjectileLauncher::instance_ = nullptr;

void ProjectileLauncher::Describe(TypeBuilder<ProjectileLauncher>& b) {
  b.Op("PickupMeteo", &ProjectileLauncher::PickupMeteo)
      .Op("ShootMeteo", &ProjectileLauncher::ShootMeteo)
      .Op("PickupBomb", &ProjectileLauncher::PickupBomb)
      .Op("ClickCallBoss", &ProjectileLauncher::ClickCallBossButton);
}

ProjectileLauncher::~ProjectileLauncher() {
  // Cleared only when it still points here, so an instance created later keeps its registration.
  if (instance_ == this) instance_ = nullptr;
}

void ProjectileLauncher::PickupHornshot(Vec3 position) {
  LaunchAtHero(PoolId::Hornshot, position, GetEngine().GetRandom());
}

void ProjectileLauncher::PickupBossFire(Vec3 position) {
  LaunchAtHero(PoolId::BossFire, position, GetEngine().GetRandom());
}

void ProjectileLauncher::PickupMeteo() {
  Random& rnd = GetEngine().GetRandom();
  // The calls are independent, and each takes its meteor from the pool when it fires, not now. An
  // empty pool therefore costs just the meteor that found it empty.
  for (int i = 0; i < 5; ++i) CallLater("ShootMeteo", rnd.Range(0.0f, 0.4f));
}

void ProjectileLauncher::ShootMeteo() {
  GameManager* gm = GameManager::Instance();
  SceneObject* meteo = gm ? gm->Take(PoolId::Meteo) : nullptr;
  if (!meteo) return;
  Random& rnd = GetEngine().GetRandom();
  // The start varies along x only, at a fixed height of 500; the push of 100 right and 120 down
  // then makes the paths slant alike.
  meteo->SetLocalPosition({static_cast<float>(rnd.Range(-620, -230)), 500, -6});
  meteo->SetActive(true);
  StandStill(*meteo);
  Push(*meteo, {100, -120});
  if (auto* m = meteo->Get<MeteoManager>()) m->Launch();
}

void ProjectileLauncher::PickupBomb() {
  GameManager* gm = GameManager::Instance();
  SceneObject* bomb = gm ? gm->Take(PoolId::Bomb) : nullptr;
  if (!bomb) return;
  Random& rnd = GetEngine().GetRandom();
  bomb->SetLocalPosition({-130, -150, -5});
  bomb->SetActive(true);
  StandStill(*bomb);
  Push(*bomb, {static_cast<float>(rnd.Range(60, 150)), static_cast<float>(rnd.Range(80, 150))});
}

void ProjectileLauncher::ClickCallBoss(int num) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (num == 0) num = gm->posStage + 1;
  log::Info("ClickCallBoss : " + std::to_string(num));
  // Each stage spans ten rows and its boss sits on the last. With num 0 and posStage 0, num
  // becomes 1 and the row is 9; num 3 gives row 29.
  const int row = num * 10 - 1;
  // A stage number outside the table calls nothing rather than a row that is not there.
  if (row < 0 || static_cast<std::size_t>(row) >= gm->monsterArray.size() ||
      !gm->Pool(PoolId::Monster).IsCreated()) {
    log::Warning("no boss row " + std::to_string(row));
    return;
  }
  gm->isBossStage = true;
  if (gm->objBossButton) gm->objBossButton->SetActive(false);
  SceneObject* boss = gm->Take(PoolId::Monster);
  if (!boss) return;
  boss->SetLocalPosition({500, -90, -2});
  boss->SetLocalRotation(-180);
  StandStill(*boss);
  auto* m = boss->Get<MonsterManager>();
  if (m) {
    // Filled in before SetActive, so whatever runs on activation already finds the boss's stats
    // and speed. The HP bar is refreshed after it.
    m->SetData(gm->monsterArray[static_cast<std::size_t>(row)], 2);
    m->UpdateSpeed();
  }
  boss->SetLocalScale(GameManager::DoubleSize);
  boss->SetActive(true);
  if (m) m->UpdateHpBar();
  if (FxManager* fx = FxManager::Instance())
    if (SceneObject* e = fx->PlayFor("FX_Heal", boss->Position(), 1.1f)) {
      // Keeps the effect's x and y and moves only its depth to -5, in front of the boss at -2.
      const Vec3 p = e->LocalPosition();
      e->SetLocalPosition({p.x, p.y, -5});
    }
  if (SoundManager* sound = SoundManager::Instance())
    sound->Play_Effect_Sound("sfx_se_boss_appearance_effect_01", false, 0.65f);
  gm->Shake(0.2f, 0.005f);
}

}  // namespace pellmoor
