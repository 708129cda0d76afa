/*
 * Plays the shared endings of a projectile's flight and returns its object to the pool. Each
 * manager is checked separately, so a missing one removes only its own part of an explosion. Both
 * releases deactivate the object before pushing it.
 */
#include "combat/Projectiles.h"

#include "core/SoundManager.h"
#include "platform/engine/Object.h"
#include "platform/engine/Particles.h"
#include "play/FxManager.h"
#include "play/GameManager.h"

namespace pellmoor::projectile {

namespace {
void NearerThanField(SceneObject *e) {
  if (!e) return;
  const Vec3 p = e->LocalPosition();
  e->SetLocalPosition({p.x, p.y, -5});
}
}  // namespace

void HitSpark(Vec3 world) {
  if (FxManager *fx = FxManager::Instance()) NearerThanField(fx->PlayFor("FX_Attack", world, 0.6f));
}

void Explode(Vec3 world, std::string_view tag) {
  if (FxManager *fx = FxManager::Instance())
    if (SceneObject *e = fx->PlayFor("effect03", world, 0.3f)) {
      e->SetTag(std::string(tag));
      NearerThanField(e);
    }
  if (SoundManager *sound = SoundManager::Instance())
    sound->Play_Effect_Sound("sfx_se_bomb_explosion", false, 0.65f);
  if (GameManager *gm = GameManager::Instance()) {
    gm->Shake(0.3f, 0.02f);
    gm->Vibrate(1, 0.1f, true);
  }
}

Routine ReleaseWithTrail(SceneObject *obj, ScenePool *pool) {
  Trail *trail = obj->GetInChildren<Trail>(true);
  if (trail) {
    // The object stays active for this one frame with its trail emptied, then gets its usual trail
    // time back for the next launch. Object and pool are held by pointer across the wait, so both
    // must outlive it.
    const float saved = trail->time;
    trail->time = -1;
    trail->Clear();
    co_await EndOfFrame();
    trail->time = saved;
  }
  obj->SetActive(false);
  pool->push(obj);
}

void ReleaseNow(SceneObject &obj, ScenePool &pool) {
  obj.SetActive(false);
  pool.push(&obj);
}

}  // namespace pellmoor::projectile
