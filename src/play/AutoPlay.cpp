/*
 * Plays the game by itself through the engine's input. On each call AfterInput first releases
 * whatever it pressed on the call before, then checks that the game and hero exist and that the
 * random pause since the last action is over. It then takes one action at most: go when the hero
 * stands ready, or an attack when he is moving and a monster is near.
 */
#include "play/AutoPlay.h"

#include "combat/CharacterManager.h"
#include "play/GameManager.h"

namespace pellmoor {

void AutoPlayer::Tap(Engine& engine, Vec2 screen) {
  engine.GetInput().TouchDown(kFinger, screen);
  tapAt_ = screen;
  fingerDown_ = true;
}

bool AutoPlayer::MonsterNear() const {
  const GameManager* gm = GameManager::Instance();
  const CharacterManager* hero = CharacterManager::Instance();
  if (!gm || !gm->stagePool || !hero) return false;
  const float heroX = hero->Object().LocalPosition().x;
  for (const SceneObject* m : gm->stagePool->Children()) {
    if (!m->ActiveSelf() || m->Name() != "Monster(Clone)") continue;
    const float dx = m->LocalPosition().x - heroX;
    // Both ends are excluded: with the hero at x 100, a monster counts from just above 60 to just
    // below 360, so one slightly behind him still draws an attack.
    if (dx > -40 && dx < kAttackReach) return true;
  }
  return false;
}

void AutoPlayer::AfterInput(Engine& engine) {
  Input& input = engine.GetInput();
  // A press lasts one frame: what went down last frame comes up now.
  if (fingerDown_) {
    input.TouchUp(kFinger, tapAt_);
    fingerDown_ = false;
  }
  if (keyDown_) {
    input.SetKey(Key::J, false);
    keyDown_ = false;
  }
  GameManager* gm = GameManager::Instance();
  CharacterManager* hero = CharacterManager::Instance();
  if (!gm || !hero) return;
  const double now = engine.GetTime().RealTime();
  if (now < nextAction_) return;
  Random& rnd = engine.GetRandom();

  if (gm->gameState == GameState::PLAY && hero->charState == CharState::READY && !gm->bScroll) {
    if (gm->objGoButton && gm->objGoButton->ActiveInScene()) {
      Tap(engine, WorldToPixels(gm->objGoButton->Position()));
    } else {
      hero->OnPressGo();  // the button has gone (closed after a rest): what it would do
    }
    // Counts both ways of going, the tap and the direct call.
    ++goPresses;
    nextAction_ = now + rnd.Range(0.4f, 1.0f);
    return;
  }
  if (gm->gameState == GameState::PLAY && hero->charState == CharState::MOVE && MonsterNear()) {
    input.SetKey(Key::J, true);
    keyDown_ = true;
    ++attacks;
    nextAction_ = now + rnd.Range(0.25f, 0.6f);
  }
}

}  // namespace pellmoor
