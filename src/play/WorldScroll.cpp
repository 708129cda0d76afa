/*
 * Answers from the play controller's scroll switch, and from its pause only if the caller asks.
 */
#include "play/WorldScroll.h"

#include "play/GameManager.h"

namespace pellmoor {

bool WorldScrolls(bool stopWhenPaused) {
  const GameManager* gm = GameManager::Instance();
  if (!gm) return true;
  return gm->bScroll && !(stopWhenPaused && gm->gameState == GameState::PAUSE);
}

}  // namespace pellmoor
