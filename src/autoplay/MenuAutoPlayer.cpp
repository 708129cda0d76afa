/*
 * Walks the main menu with key strokes until a run starts. AfterInput lets go of last frame's key,
 * waits out a look at the menu, then asks Act for one press; Act reads the shown panels afresh
 * each time, so no plan is kept between presses.
 */
#include "autoplay/MenuAutoPlayer.h"

#include "frontend/MainMenuManager.h"
#include "platform/engine/Object.h"

namespace pellmoor {

namespace {
bool Shown(const SceneObject* o) { return o && o->ActiveInScene(); }
}  // namespace

bool MenuAutoPlayer::Press(Engine& engine, NavCommand c) {
  if (!keys_.Press(engine, c)) return false;
  ++presses;
  return true;
}

void MenuAutoPlayer::AfterInput(Engine& engine) {
  // What was pressed last frame comes up now, so every press is a whole key stroke.
  if (keys_.Release(engine)) return;
  MainMenuManager* menu = MainMenuManager::Instance();
  if (!menu || engine.Scenes().LoadPending()) return;
  const double now = engine.GetTime().GameTime();
  // A new menu object restarts the look, so the first press waits kLookSeconds after it is seen.
  if (menu != seen_) {
    seen_ = menu;
    nextAction_ = now + kLookSeconds;
  }
  if (now < nextAction_) return;
  if (Act(engine, *menu)) nextAction_ = now + kLookSeconds;
}

bool MenuAutoPlayer::Act(Engine& engine, MainMenuManager& m) {
  // The first shown panel in this order decides, so a dialog is answered before the panels tested
  // below it.
  if (Shown(m.objProgressPanel)) return false;
  if (!Shown(m.objCharacterPanel)) classChoice_ = -1;
  if (Shown(m.objPrologue)) return Press(engine, NavCommand::Confirm);
  if (Shown(m.objDialogExit) || Shown(m.objDialogNew) || Shown(m.objModePanel) || Shown(m.objCredit))
    return Press(engine, NavCommand::Back);
  if (Shown(m.objMapPanel)) {
    const int stage = m.LastOpenStage();
    // One step per press: with posStage 1 and stage 3 it presses Right twice, then Confirm.
    if (m.posStage != stage) return Press(engine, m.posStage > stage ? NavCommand::Left : NavCommand::Right);
    return Press(engine, NavCommand::Confirm);
  }
  if (Shown(m.objCharacterPanel)) {
    // Drawn once while the panel shows; a fresh draw each time could move the target while the
    // cursor walks to it.
    if (classChoice_ < 0) classChoice_ = engine.GetRandom().Range(0, 2);
    if (m.posCharacter != classChoice_)
      return Press(engine, m.posCharacter > classChoice_ ? NavCommand::Left : NavCommand::Right);
    return Press(engine, NavCommand::Confirm);
  }
  if (Shown(m.objSlotMenuPanel))
    return Press(engine, Shown(m.objPlayMenu) ? NavCommand::Confirm : NavCommand::Up);
  if (Shown(m.objSlotPanel)) {
    if (m.posSlot != slot_) return Press(engine, m.posSlot > slot_ ? NavCommand::Left : NavCommand::Right);
    return Press(engine, NavCommand::Confirm);
  }
  if (Shown(m.objMenu)) return Press(engine, NavCommand::Confirm);
  return false;
}

}  // namespace pellmoor
