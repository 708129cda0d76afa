#include "play/DecoManager.h"

#include "play/GameManager.h"
#include "play/LandManager.h"

namespace pellmoor {

void DecoManager::Describe(TypeBuilder<DecoManager>& b) {
  b.Op("UpdateSpeed", &DecoManager::UpdateSpeed)
      .Op("DeactiveDeco", &DecoManager::DeactiveDeco)
      .Op("DisableEnter", &DecoManager::DisableEnter);
}

void DecoManager::OnStart() { UpdateSpeed(); }

void DecoManager::OnActivate() {
  releasing_ = false;
  decoState = DecoState::MOVE;
}

void DecoManager::UpdateSpeed() {
  if (LandManager* land = LandManager::Find()) speed = land->scrollSpeed;
}

void DecoManager::DeactiveDeco() {
  GameManager* gm = GameManager::Instance();
  if (!gm || releasing_ || !Object().ActiveInScene()) return;
  releasing_ = true;
  StartRoutine(PushGO(gm->decoPool, &Object(), 0));
}

Routine DecoManager::PushGO(ScenePool& pool, SceneObject* obj, float waitSecond) {
  return PushAfterGameTime(pool, *obj, waitSecond, [this] { decoState = DecoState::READY; });
}

void DecoManager::OnFrame(float step) {
  const GameManager* gm = GameManager::Instance();
  if (releasing_ || !gm || !gm->bScroll) return;
  Object().Translate({speed * step, 0, 0});
  if (Object().LocalPosition().x < -700) DeactiveDeco();
}

}  // namespace pellmoor
