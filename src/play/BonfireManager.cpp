/*
 * Moves the bonfire with the ground, flickers its flame and starts break time once per pass.
 * OnFrame drives it all and stops as soon as releasing_ is set, because the object is then only
 * waiting for its routine to return it to the pool. OnActivate clears that flag for the next use.
 */
#include "play/BonfireManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "play/GameManager.h"
#include "play/LandManager.h"
#include "play/RunFinish.h"

namespace pellmoor {

void BonfireManager::Describe(TypeBuilder<BonfireManager>& b) {
  b.Op("UpdateSpeed", &BonfireManager::UpdateSpeed).Op("DeactiveBonfire", &BonfireManager::DeactiveBonfire);
}

void BonfireManager::OnCreate() {
  myTransform = &Object();
  // The flame is a quad, on the object or on a child turned back upright (the shadow beside it is a sprite).
  body_ = Object().GetInChildren<QuadRenderer>(true);
}

void BonfireManager::OnStart() {
  Resources& res = GetEngine().GetResources();
  bonfireTexture[0] = res.LoadPicture("texture/bonfire/bonfire_1");
  bonfireTexture[1] = res.LoadPicture("texture/bonfire/bonfire_2");
  UpdateSpeed();
}

void BonfireManager::OnActivate() {
  releasing_ = false;
  bonfireState = BonfireState::MOVE;
}

void BonfireManager::UpdateSpeed() {
  // This is a copy, so a later change of the land's scroll speed has no effect here until
  // UpdateSpeed runs again.
  if (LandManager* land = LandManager::Find()) speed = land->scrollSpeed;
}

void BonfireManager::DeactiveBonfire() {
  GameManager* gm = GameManager::Instance();
  if (!gm || releasing_ || !Object().ActiveInScene()) return;
  releasing_ = true;
  StartRoutine(PushGO(gm->Pool(PoolId::Bonfire), &Object(), 0));
}

Routine BonfireManager::PushGO(ScenePool& pool, SceneObject* obj, float waitSecond) {
  return PushAfterGameTime(pool, *obj, waitSecond, [this] { bonfireState = BonfireState::READY; });
}

void BonfireManager::AnimateFlame(float step) {
  if (delayTime > 0) {
    // The frame that uses up the delay still returns here, so the picture changes on the frame
    // after it.
    delayTime -= step;
    return;
  }
  if (body_ && bonfireTexture[static_cast<std::size_t>(aniKey)])
    body_->SetPictureId(bonfireTexture[static_cast<std::size_t>(aniKey)]);
  aniKey = aniKey == 0 ? 1 : 0;
  delayTime = aniSpeed;
}

void BonfireManager::OnFrame(float step) {
  if (releasing_) return;
  AnimateFlame(step);
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (gm->bScroll) Object().Translate({speed * step, 0, 0});
  const float x = Object().LocalPosition().x;
  if (x > kRestFromX && x < kRestToX && !isPass) {
    // Break time stops the world, so the bonfire stays beside the hero while he rests.
    isPass = true;
    gm->finish->ActiveBreakTime();
  }
  if (x < kLeaveX) {
    // OnActivate does not reset isPass, so it is cleared here for the object's next trip.
    isPass = false;
    DeactiveBonfire();
  }
}

}  // namespace pellmoor
