#include "play/BonfireManager.h"

#include "play/GameManager.h"
#include "play/LandManager.h"

namespace pellmoor {

void BonfireManager::Describe(TypeBuilder<BonfireManager>& b) {
  b.Op("UpdateSpeed", &BonfireManager::UpdateSpeed).Op("DeactiveBonfire", &BonfireManager::DeactiveBonfire);
}

void BonfireManager::OnStart() { UpdateSpeed(); }

void BonfireManager::OnActivate() {
  releasing_ = false;
  bonfireState = BonfireState::MOVE;
}

void BonfireManager::UpdateSpeed() {
  if (LandManager* land = LandManager::Find()) speed = land->scrollSpeed;
}

void BonfireManager::DeactiveBonfire() {
  GameManager* gm = GameManager::Instance();
  if (!gm || releasing_ || !Object().ActiveInScene()) return;
  releasing_ = true;
  StartRoutine(PushGO(gm->bonfirePool, &Object(), 0));
}

Routine BonfireManager::PushGO(ScenePool& pool, SceneObject* obj, float waitSecond) {
  return PushAfterGameTime(pool, *obj, waitSecond, [this] { bonfireState = BonfireState::READY; });
}

void BonfireManager::OnFrame(float step) {
  const GameManager* gm = GameManager::Instance();
  if (releasing_ || !gm || !gm->bScroll) return;
  Object().Translate({speed * step, 0, 0});
  if (Object().LocalPosition().x < -700) {
    isPass = false;
    DeactiveBonfire();
  }
}

}  // namespace pellmoor
