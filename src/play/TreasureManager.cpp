#include "play/TreasureManager.h"

#include "play/GameManager.h"
#include "play/LandManager.h"

namespace pellmoor {

void TreasureManager::Describe(TypeBuilder<TreasureManager>& b) {
  b.Op("UpdateSpeed", &TreasureManager::UpdateSpeed).Op("DeactiveTreasure", &TreasureManager::DeactiveTreasure);
}

void TreasureManager::OnStart() { UpdateSpeed(); }

void TreasureManager::OnActivate() {
  releasing_ = false;
  treasureState = TreasureState::MOVE;
}

void TreasureManager::UpdateSpeed() {
  if (LandManager* land = LandManager::Find()) speed = land->scrollSpeed;
}

void TreasureManager::DeactiveTreasure() {
  GameManager* gm = GameManager::Instance();
  if (!gm || releasing_ || !Object().ActiveInScene()) return;
  releasing_ = true;
  StartRoutine(PushGO(gm->treasurePool, &Object(), 0));
}

Routine TreasureManager::PushGO(ScenePool& pool, SceneObject* obj, float waitSecond) {
  return PushAfterGameTime(pool, *obj, waitSecond, [this] { treasureState = TreasureState::READY; });
}

void TreasureManager::OnFrame(float step) {
  const GameManager* gm = GameManager::Instance();
  if (releasing_ || !gm || !gm->bScroll) return;
  Object().Translate({speed * step, 0, 0});
  if (Object().LocalPosition().x < -700) DeactiveTreasure();
}

}  // namespace pellmoor
