#include "autoplay/MenuAutoPlayer.h"

#include "frontend/MainMenuManager.h"
#include "platform/engine/Object.h"
#include "platform/ui/Widget.h"

namespace pellmoor {

namespace {
bool Shown(const SceneObject* o) { return o && o->ActiveInScene(); }
}  // namespace

bool MenuAutoPlayer::TapObject(Engine& engine, const SceneObject* target) {
  if (!Shown(target)) return false;
  const Widget* w = target->Get<Widget>();
  if (!w) return false;
  tapAt_ = w->ScreenRect().center;
  engine.GetInput().TouchDown(kFinger, tapAt_);
  fingerDown_ = true;
  ++presses;
  return true;
}

void MenuAutoPlayer::AfterInput(Engine& engine) {
  Input& input = engine.GetInput();
  // What was pressed last frame comes up now, so every press is a whole tap.
  if (fingerDown_) {
    input.TouchUp(kFinger, tapAt_);
    fingerDown_ = false;
    return;
  }
  if (keyDown_) {
    input.SetKey(Key::Return, false);
    keyDown_ = false;
    return;
  }
  MainMenuManager* menu = MainMenuManager::Instance();
  if (!menu || engine.Scenes().LoadPending()) return;
  const double now = engine.GetTime().GameTime();
  if (menu != seen_) {
    seen_ = menu;
    nextAction_ = now + kLookSeconds;
  }
  if (now < nextAction_) return;
  if (Act(engine, *menu)) nextAction_ = now + kLookSeconds;
}

bool MenuAutoPlayer::Act(Engine& engine, MainMenuManager& m) {
  auto child = [](const SceneObject* parent, const char* path) {
    return parent ? parent->FindChild(path) : nullptr;
  };
  if (Shown(m.objProgressPanel)) return false;
  if (Shown(m.objPrologue)) {
    engine.GetInput().SetKey(Key::Return, true);
    keyDown_ = true;
    ++presses;
    return true;
  }
  if (Shown(m.objDialogExit)) return TapObject(engine, child(m.objDialogExit, "No"));
  if (Shown(m.objDialogNew)) return TapObject(engine, child(m.objDialogNew, "No"));
  if (Shown(m.objModePanel)) return TapObject(engine, child(m.objModePanel, "Story"));
  if (Shown(m.objMapPanel)) {
    int stage = 0;
    for (int i = 0; i < 12; ++i)
      if (m.GetStageState(i) == 1) stage = i;
    return TapObject(engine, child(m.objMapPanel, std::to_string(stage + 1).c_str()));
  }
  if (Shown(m.objCharacterPanel))
    return TapObject(
        engine, child(m.objCharacterPanel, engine.GetRandom().Range(0, 2) == 0 ? "Knight" : "Sorceress"));
  if (Shown(m.objSlotMenuPanel)) return TapObject(engine, child(m.objSlotMenuPanel, "PlayLabel"));
  if (Shown(m.objSlotPanel))
    return TapObject(engine, m.objSlot[static_cast<std::size_t>(slot_ < 0 || slot_ > 2 ? 0 : slot_)]);
  if (Shown(m.objCredit)) return TapObject(engine, child(m.objCredit, "Dim"));
  if (Shown(m.objMenu)) return TapObject(engine, child(m.objMenu, "Start"));
  return false;
}

}  // namespace pellmoor
