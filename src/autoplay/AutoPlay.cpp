#include "autoplay/AutoPlay.h"

#include "combat/AngelManager.h"
#include "combat/BossManager.h"
#include "combat/BossTactics.h"
#include "combat/CharacterManager.h"
#include "core/KeyBindings.h"
#include "play/GameManager.h"
#include "play/PlayTutorials.h"
#include "play/PlayWindows.h"
#include "play/RunDrops.h"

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
    if (dx > -40 && dx < kAttackReach) return true;
  }
  return false;
}

namespace {
// The player presses its usual key of an action (J, K, Q, E, S) while that is bound to it, else the key the
// action was bound to instead.
Key BoundKey(PlayAction a) {
  constexpr Key kUsual[kPlayActionCount] = {Key::J, Key::K, Key::Q, Key::E, Key::S};
  const ActionKeys& k = KeyBindings::Get().KeysOf(a);
  const Key usual = kUsual[static_cast<std::size_t>(a)];
  return k.Has(usual) ? usual : k.keys[0];
}
}  // namespace

void AutoPlayer::AfterInput(Engine& engine) {
  Input& input = engine.GetInput();
  // A press lasts one frame: what went down last frame comes up now.
  if (fingerDown_) {
    input.TouchUp(kFinger, tapAt_);
    fingerDown_ = false;
  }
  const double game = engine.GetTime().GameTime();
  // A window that stops the clock also ends a held charge: the player lets go to read it.
  const GameManager* shown = GameManager::Instance();
  const bool reading = shown && shown->tutorials && shown->tutorials->TopWindow();
  if (keyDown_ && (heldKey_ != BoundKey(PlayAction::Attack) || game >= releaseAt_ || reading)) {
    input.SetKey(heldKey_, false);
    keyDown_ = false;
  }
  const double now = engine.GetTime().RealTime();
  if (!keyDown_ && !fingerDown_ && HandleAds(engine, now)) return;
  GameManager* gm = GameManager::Instance();
  CharacterManager* hero = CharacterManager::Instance();
  if (!gm || !hero) return;
  if (keyDown_ || now < nextAction_) return;
  // A tutorial window: a look at it, then Return takes what it offers, as the player's keyboard does.
  if (gm->tutorials && gm->tutorials->TopWindow()) {
    if (tutorialSeenAt_ < 0) tutorialSeenAt_ = now;
    if (now - tutorialSeenAt_ < kReadTutorialSeconds) return;
    tutorialSeenAt_ = -1;
    input.SetKey(Key::Return, true);
    keyDown_ = true;
    heldKey_ = Key::Return;
    ++tutorialsRead;
    nextAction_ = now + 0.3;
    return;
  }
  // The artifacts before the run's panels: a pause it opened for them is its own, not one to resume.
  if (HandleShop(engine, *gm, *hero, now) || HandleArtifacts(engine, *gm, now) ||
      HandleRunEnd(engine, *gm, *hero, now))
    return;
  Random& rnd = engine.GetRandom();
  auto press = [&](Key key, double holdSeconds) {
    input.SetKey(key, true);
    keyDown_ = true;
    heldKey_ = key;
    releaseAt_ = game + holdSeconds;
  };

  if (gm->gameState == GameState::PLAY && hero->charState == CharState::READY && !gm->bScroll) {
    if (gm->windows->objGoButton && gm->windows->objGoButton->ActiveInScene()) {
      Tap(engine, WorldToPixels(gm->windows->objGoButton->Position()));
    } else {
      hero->OnPressGo();  // the button has gone (closed after a rest): what it would do
    }
    ++goPresses;
    nextAction_ = now + rnd.Range(0.4f, 1.0f);
    return;
  }
  if (gm->gameState != GameState::PLAY) return;
  // The angel's gifts: a tap on her while she is on the screen, as quick as a player's thumb.
  if (AngelManager* angel = AngelManager::Instance(); angel && angel->Flying()) {
    const float x = angel->Object().LocalPosition().x;
    if (x > kAngelFromX && x < kAngelToX && !fingerDown_) {
      Tap(engine, WorldToPixels(angel->Object().Position()));
      ++angelTaps;
      nextAction_ = now + rnd.Range(0.3f, 0.6f);
      return;
    }
  }
  if (hero->charState != CharState::MOVE) return;
  const int hpMax = hero->GetHPMax(), mpMax = hero->GetMPMax();
  if (hpMax > 0 && hero->GetCurHP() < hpMax * kDrinkBelow && hero->GetHPPotion() > 0) {
    press(BoundKey(PlayAction::HPPotion), 0);
    ++potions;
    nextAction_ = now + 0.3;
    return;
  }
  if (mpMax > 0 && hero->GetCurMP() < mpMax * kDrinkBelow && hero->GetManaPotion() > 0) {
    press(BoundKey(PlayAction::ManaPotion), 0);
    ++potions;
    nextAction_ = now + 0.3;
    return;
  }
  // A monster knocked into the air: a tap on it is an air attack.
  const std::vector<SceneObject*>& air = hero->GetAirTargetMonster();
  if (!air.empty() && !fingerDown_) {
    Tap(engine, WorldToPixels(air.front()->Position()));
    ++attacks;
    nextAction_ = now + rnd.Range(0.15f, 0.35f);
    return;
  }
  // A boss that keeps its distance (the Horned Demon) is out of a sword's reach: the held meteor and, while
  // it is stunned, the lightning still reach it.
  if (BossManager* far = BossInReach(kBossSight); far && !MonsterNear()) {
    const BossTactic t = ChooseBossTactic(*far, hero->GetCurMP() >= hero->mpCost, gm->run.typeSpecial);
    if (t == BossTactic::Special) {
      gm->drops->UseSpecialItem();
      nextAction_ = now + 0.5;
      return;
    }
    if (t == BossTactic::Skill && far->State() == BossState::STUN) {
      press(Key::K, 0);
      ++skills;
      ++attacks;
      nextAction_ = now + rnd.Range(0.25f, 0.5f);
      return;
    }
  }
  if (!MonsterNear()) return;
  // A boss's stance decides what hurts it.
  const BossTactic tactic =
      AdviseBossTactic(kAttackReach, hero->GetCurMP() >= hero->mpCost, gm->run.typeSpecial);
  if (tactic == BossTactic::Hold) {
    nextAction_ = now + 0.2;
    return;
  }
  if (tactic == BossTactic::Special) {
    gm->drops->UseSpecialItem();
    nextAction_ = now + 0.5;
    return;
  }
  BossTactic strike = tactic;
  if (strike == BossTactic::None) {
    // No boss in reach: lightning now and then when there is mana, a charged attack now and then.
    const int roll = rnd.Range(0, 100);
    if (hero->GetCurMP() >= hero->mpCost && roll < kSkillChance)
      strike = BossTactic::Skill;
    else if (roll >= 100 - kChargeChance)
      strike = BossTactic::Charge;
    else
      strike = BossTactic::Attack;
  }
  if (strike == BossTactic::Skill) {
    press(BoundKey(PlayAction::Skill), 0);
    ++skills;
  } else if (strike == BossTactic::Charge) {
    press(BoundKey(PlayAction::Attack), kChargeHold);
    ++charges;
  } else {
    press(BoundKey(PlayAction::Attack), 0);
  }
  ++attacks;
  nextAction_ = now + rnd.Range(0.25f, 0.6f);
}

}  // namespace pellmoor
