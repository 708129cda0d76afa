/*
 * Carries a chest through one trip from the pool and back. Activation resets its state, each frame
 * moves it at the speed copied from the ground, and passing kLeaveX starts a routine that returns
 * it to the pool. A press goes through OnTouchEnter to OpenChest, which does not end the trip: an
 * opened chest still scrolls out.
 */
#include "play/TreasureManager.h"

#include "platform/engine/Object.h"
#include "play/GameManager.h"
#include "play/LandManager.h"

namespace pellmoor {

void TreasureManager::Describe(TypeBuilder<TreasureManager>& b) {
  b.Op("UpdateSpeed", &TreasureManager::UpdateSpeed)
      .Op("DeactiveTreasure", &TreasureManager::DeactiveTreasure)
      .Op("OnTouchEnter", &TreasureManager::OnTouchEnter)
      .Op("OpenChest", &TreasureManager::OpenChest);
}

void TreasureManager::OnCreate() { myTransform = &Object(); }

void TreasureManager::OnStart() { UpdateSpeed(); }

void TreasureManager::OnActivate() {
  releasing_ = false;
  treasureState = TreasureState::MOVE;
  // A chest from the pool may have been opened before; the spawner gives it the closed picture again.
  bOpened = false;
}

void TreasureManager::UpdateSpeed() {
  // Without a ground the last speed stays.
  if (LandManager* land = LandManager::Find()) speed = land->scrollSpeed;
}

void TreasureManager::DeactiveTreasure() {
  GameManager* gm = GameManager::Instance();
  // The flag keeps a chest from being pushed twice while its routine is pending; OnActivate clears
  // it for the next trip.
  if (!gm || releasing_ || !Object().ActiveInScene()) return;
  releasing_ = true;
  StartRoutine(PushGO(gm->Pool(PoolId::Treasure), &Object(), 0));
}

Routine TreasureManager::PushGO(ScenePool& pool, SceneObject* obj, float waitSecond) {
  return PushAfterGameTime(pool, *obj, waitSecond, [this] { treasureState = TreasureState::READY; });
}

void TreasureManager::OnFrame(float step) {
  const GameManager* gm = GameManager::Instance();
  if (releasing_ || !gm || !gm->bScroll) return;
  // The speed is signed: only a negative one carries the chest left toward kLeaveX.
  Object().Translate({speed * step, 0, 0});
  // A chest that passes unopened counts toward the achievements with the achievements work.
  if (Object().LocalPosition().x < kLeaveX) DeactiveTreasure();
}

void TreasureManager::OnPress(bool down) {
  if (down) OnTouchEnter();
}

void TreasureManager::OnTouchEnter() {
  const GameManager* gm = GameManager::Instance();
  if (gm && (gm->gameState == GameState::SHOP || gm->gameState == GameState::PAUSE)) return;
  OpenChest();
}

}  // namespace pellmoor
