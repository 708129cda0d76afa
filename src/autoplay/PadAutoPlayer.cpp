/*
 * Plays the game through a virtual controller along a fixed road: through the menu into a stage, a
 * short fight, a game over, a retry, a second game over and back to the menu. AfterInput releases
 * the last press, then hands the frame to Menu or Play, whichever manager exists. Both choose at
 * most one press from what is on screen and note milestones through Reach, which the report puts
 * out. Once the menu is seen again after a retry, done_ ends the presses.
 */
#include "autoplay/PadAutoPlayer.h"

#include "combat/CharacterManager.h"
#include "frontend/MainMenuManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "play/GameManager.h"
#include "play/PlayHelpers.h"
#include "play/PlayTutorials.h"
#include "play/PlayWindows.h"

namespace pellmoor {

// Without a virtual pad the presser would fall back to the keyboard. The plugged_ test in
// AfterInput prevents that, so a failed Plug leaves the player idle.
PadAutoPlayer::PadAutoPlayer(Engine& engine, int slot)
    : engine_(engine), presser_(engine.VirtualPad()), slot_(slot < 0 || slot > 2 ? 0 : slot) {
  if (PadFeed* pad = engine.VirtualPad()) plugged_ = pad->Plug();
  if (!plugged_) log::Warning("the controller-only player has no controller to hold; it presses nothing");
  // The provider captures this, so the destructor has to remove it before the object goes.
  engine.Report().AddProvider(this, [this](nlohmann::json& out) {
    out["pad_road"] = road_;
    out["pad_presses"] = presser_.presses;
  });
  Reach("boot");
}

PadAutoPlayer::~PadAutoPlayer() {
  engine_.Report().RemoveProviders(this);
  // Unplugs only what the constructor managed to plug in.
  if (PadFeed* pad = engine_.VirtualPad(); pad && plugged_) pad->Unplug();
}

void PadAutoPlayer::Reach(const std::string& milestone) {
  // Drops a repeat only when it directly follows itself: menu, menu is kept as one entry, while
  // menu, stage1, menu keeps all three.
  if (road_.empty() || road_.back() != milestone) road_.push_back(milestone);
}

bool PadAutoPlayer::Press(Engine& engine, NavCommand c) { return presser_.Press(engine, c); }

void PadAutoPlayer::AfterInput(Engine& engine) {
  // A press lasts one frame: what went down last frame comes up now.
  if (presser_.Release(engine) || !plugged_ || done_) return;
  if (engine.Scenes().LoadPending()) return;
  // The waits run on real time, here and in Play, so the two clocks agree.
  const double now = engine.GetTime().RealTime();
  if (now < nextAt_) return;
  bool acted = false;
  if (MainMenuManager* menu = MainMenuManager::Instance())
    acted = Menu(engine, *menu);
  else if (GameManager* gm = GameManager::Instance())
    acted = Play(engine, *gm);
  // A frame without a press sets no wait, so the screen is looked at again on the next frame.
  if (acted) nextAt_ = now + kLookSeconds;
}

bool PadAutoPlayer::Menu(Engine& engine, MainMenuManager& m) {
  // Holds on the first frame with a new manager object, so a visit is counted once and not on each
  // frame.
  if (lastScene_ != &m) {
    lastScene_ = &m;
    ++menuVisits_;
    Reach("menu");
    // Back in the menu after the second game over: the road is walked.
    if (menuVisits_ > 1 && retried_) {
      done_ = true;
      return false;
    }
  }
  // No press while the progress panel shows; the panels below are tried in order and the first one
  // shown decides.
  if (Shown(m.objProgressPanel)) return false;
  if (Shown(m.objPrologue)) return Press(engine, NavCommand::Confirm);
  if (Shown(m.objDialogExit) || Shown(m.objDialogNew) || Shown(m.objModePanel) || Shown(m.objCredit))
    return Press(engine, NavCommand::Back);
  if (Shown(m.objMapPanel)) {
    const int stage = m.LastOpenStage();
    if (m.posStage > stage) return Press(engine, NavCommand::Left);
    if (m.posStage < stage) return Press(engine, NavCommand::Right);
    return Press(engine, NavCommand::Confirm);
  }
  if (Shown(m.objCharacterPanel)) {
    Reach("new_slot");
    if (m.posCharacter != 0) return Press(engine, NavCommand::Left);  // the Knight
    return Press(engine, NavCommand::Confirm);
  }
  if (Shown(m.objSlotMenuPanel)) {
    // Up is pressed until the play entry shows, and then it is confirmed.
    if (!Shown(m.objPlayMenu)) return Press(engine, NavCommand::Up);
    return Press(engine, NavCommand::Confirm);
  }
  if (Shown(m.objSlotPanel)) {
    if (m.posSlot < slot_) return Press(engine, NavCommand::Right);
    if (m.posSlot > slot_) return Press(engine, NavCommand::Left);
    return Press(engine, NavCommand::Confirm);
  }
  if (Shown(m.objMenu)) return Press(engine, NavCommand::Confirm);
  return false;
}

bool PadAutoPlayer::Play(Engine& engine, GameManager& gm) {
  if (lastScene_ != &gm) {
    lastScene_ = &gm;
    // posStage counts from zero, so a posStage of 0 is noted as stage1.
    Reach("stage" + std::to_string(gm.posStage + 1));
    panelSince_ = -1;
  }
  const double now = engine.GetTime().RealTime();
  PlayWindows& w = *gm.windows;
  // A tutorial window: read it and take its offer.
  if (gm.tutorials && gm.tutorials->TopWindow()) {
    // panelSince_ is shared with the game-over panel. It is cleared before the press so that a
    // following window gets its own full reading time.
    if (panelSince_ < 0) panelSince_ = now;
    if (now - panelSince_ < kPanelSeconds) return false;
    panelSince_ = -1;
    return Press(engine, NavCommand::Confirm);
  }
  if (gm.gameState == GameState::SHOP && Shown(w.objShop)) {
    // The first look at the shop moves one tab; after that shopSeen_ stays set and Back leaves the
    // shop.
    if (!shopSeen_) {
      shopSeen_ = true;
      Reach("shop");
      return Press(engine, NavCommand::TabRight);  // a look at the next tab
    }
    return Press(engine, NavCommand::Back);
  }
  // While the panel's animation plays this branch is skipped, and the reset further down keeps the
  // wait from starting early.
  if (gm.gameState == GameState::GAMEOVER && Shown(w.objGameover) && !AnimationPlaying(w.objGameover)) {
    // An unset clock marks the first frame of the panel, so the game over is counted once, not on
    // each frame of the wait.
    if (panelSince_ < 0) {
      panelSince_ = now;
      ++gameOvers_;
      Reach("game_over");
    }
    if (now - panelSince_ < kPanelSeconds) return false;
    if (Shown(w.objGotoMenu)) return Press(engine, NavCommand::Confirm);
    // The first game over retries; the second goes back to the menu.
    const int want = !retried_ ? 1 : 2;
    // One step per press: from position 0 the first game over takes one Down and then Confirm, the
    // second two Downs and then Confirm.
    if (gm.posOverMenu < want) return Press(engine, NavCommand::Down);
    if (gm.posOverMenu > want) return Press(engine, NavCommand::Up);
    if (want == 1) {
      // Set before the press, which cannot be refused here: AfterInput has already made sure that
      // nothing is held and a pad is plugged in.
      retried_ = true;
      Reach("retry");
    }
    return Press(engine, NavCommand::Confirm);
  }
  // Reached when no panel above took the frame, so the next one starts its wait from the
  // beginning.
  panelSince_ = -1;
  CharacterManager* hero = CharacterManager::Instance();
  if (gm.gameState == GameState::PLAY && hero && hero->charState == CharState::READY && !gm.bScroll &&
      Shown(w.objGoButton))
    return Press(engine, NavCommand::Confirm);
  // The first attempt fights a little with X and casts Y once, then lets the monsters win: the road to a
  // game over is what this player is for.
  if (gm.gameState == GameState::PLAY && hero && hero->charState == CharState::MOVE && !retried_ &&
      strikes_ < kStrikes) {
    ++strikes_;
    // The last strike becomes the cast if the MP covers its cost, otherwise it is one more X.
    // After a retry no strikes are made at all.
    if (strikes_ == kStrikes && hero->GetCurMP() >= hero->mpCost) {
      presser_.PressButton(PadButton::Y);
    } else {
      presser_.PressButton(PadButton::X);
    }
    return true;
  }
  return false;
}

}  // namespace pellmoor
