// The menu walked by directions: the keyboard's arrows and a game controller's D-pad or stick reach these
// operations through the engine's navigation commands; Return or A then confirms what is highlighted.

#include <algorithm>
#include <string>

#include "core/PrefKeys.h"
#include "core/SoundManager.h"
#include "frontend/MainMenuManager.h"
#include "frontend/OptionManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Navigation.h"
#include "play/PlayHelpers.h"

namespace pellmoor {

namespace {
// The move sound goes with a step of the highlight inside a layer; the entry sound below goes with
// the switch between the slot menu's play and delete entries.
constexpr const char* kMoveSound = "sfx_se_ui_shop_tab_touch_01";
constexpr const char* kEntrySound = "sfx_se_ui_menu_02";
}  // namespace

// The four tests are independent, so two commands fired in one frame both run, in this order. On
// the map, Up and Left together from stage index 7 give 7 - 6 = 1, then 0.
void MainMenuManager::HandleArrows() {
  const Navigation& nav = GetEngine().Nav();
  if (nav.Fired(NavCommand::Up)) ChangeUpMenu();
  if (nav.Fired(NavCommand::Down)) ChangeDownMenu();
  if (nav.Fired(NavCommand::Left)) ChangeLeftMenu();
  if (nav.Fired(NavCommand::Right)) ChangeRightMenu();
}

namespace {
// The options window while it is open over the menu.
OptionManager* OpenOptions() {
  // Null covers both a missing and a closed window, so callers need to test only the pointer.
  OptionManager* o = OptionManager::Instance();
  return o && o->IsOpend() ? o : nullptr;
}
}  // namespace

// The layers are tested one after another and the first one shown takes the command. The direction
// is stored before any test, so it changes even when nothing moves.
void MainMenuManager::ChangeUpMenu() {
  control = Dpad::Up;
  if (OptionManager* o = OpenOptions()) return o->UpMenu();
  // While either of these is up the command is dropped, which keeps the layers tested below from
  // moving.
  if (Shown(objPrologue) || Shown(objModePanel)) return;
  if (Shown(objMapPanel)) {
    const int prev = posStage;
    // A step that would leave the map is ignored rather than clamped, so the column is kept: 8
    // goes to 2, but 3 would give -3 and stays 3. The sound and the action count follow either
    // way.
    if (posStage - kMapRow >= 0) posStage -= kMapRow;
    ChangeStage(prev, posStage);
    PlaySound(kMoveSound);
    CountAction();
    return;
  }
  if (Shown(objSlotMenuPanel)) {
    SetShown(objPlayMenu, true);
    SetShown(objDeleteMenu, false);
    PlaySound(kEntrySound);
    CountAction();
  }
}

void MainMenuManager::ChangeDownMenu() {
  control = Dpad::Down;
  if (OptionManager* o = OpenOptions()) return o->DownMenu();
  if (Shown(objPrologue) || Shown(objModePanel)) return;
  if (Shown(objMapPanel)) {
    const int prev = posStage;
    // The index counts from 0, so the test is strictly less. With a stage count of 12, 5 + 6 = 11
    // moves and 6 + 6 = 12 stays.
    if (posStage + kMapRow < prefkeys::kStageCount) posStage += kMapRow;
    ChangeStage(prev, posStage);
    PlaySound(kMoveSound);
    CountAction();
    return;
  }
  if (Shown(objSlotMenuPanel)) {
    SetShown(objPlayMenu, false);
    SetShown(objDeleteMenu, true);
    PlaySound(kEntrySound);
    CountAction();
  }
}

void MainMenuManager::ChangeLeftMenu() {
  control = Dpad::Left;
  // The options window: its row on, without the menu's move sound.
  if (OptionManager* o = OpenOptions()) return o->ChangeOption(0);
  if (Shown(objPrologue) || Shown(objModePanel)) return;
  if (Shown(objMapPanel)) {
    const int prev = posStage;
    // Left ignores the rows: from index 6, the start of the second row, it goes to 5, the end of
    // the first. Index 0 stays where it is, without wrapping.
    posStage = std::max(0, posStage - 1);
    ChangeStage(prev, posStage);
  } else if (Shown(objDialogExit) || Shown(objDialogNew)) {
    // Left picks "Yes" and Right "No", whatever was highlighted before. The exit dialog goes first
    // if both are shown.
    HighlightChoice(Shown(objDialogExit) ? objDialogExit : objDialogNew, true);
  } else if (Shown(objCharacterPanel)) {
    posCharacter = std::max(0, posCharacter - 1);
    HighlightClass();
  } else if (Shown(objSlotPanel) && !Shown(objSlotMenuPanel)) {
    posSlot = std::max(0, posSlot - 1);
    ChangeSlot(posSlot);
  } else {
    // With no layer to move, this return skips the sound and the action count below.
    return;
  }
  PlaySound(kMoveSound);
  CountAction();
}

void MainMenuManager::ChangeRightMenu() {
  control = Dpad::Right;
  if (OptionManager* o = OpenOptions()) return o->ChangeOption(1);
  if (Shown(objPrologue) || Shown(objModePanel)) return;
  if (Shown(objMapPanel)) {
    const int prev = posStage;
    posStage = std::min(prefkeys::kStageCount - 1, posStage + 1);
    ChangeStage(prev, posStage);
  } else if (Shown(objDialogExit) || Shown(objDialogNew)) {
    HighlightChoice(Shown(objDialogExit) ? objDialogExit : objDialogNew, false);
  } else if (Shown(objCharacterPanel)) {
    // There are two classes, so the index stays within 0 and 1.
    posCharacter = std::min(1, posCharacter + 1);
    HighlightClass();
  } else if (Shown(objSlotPanel) && !Shown(objSlotMenuPanel)) {
    // This is reached only with the slot menu closed, so the arrows cannot change the chosen slot
    // under an open slot menu.
    posSlot = std::min(prefkeys::kSlotCount - 1, posSlot + 1);
    ChangeSlot(posSlot);
  } else {
    return;
  }
  PlaySound(kMoveSound);
  CountAction();
}

// Every card is rewritten, so the caller need not know which one was highlighted before. A
// position outside the range would leave no cursor at all.
void MainMenuManager::ChangeSlot(int pos) {
  for (int i = 0; i < prefkeys::kSlotCount; ++i)
    SetChildShown(objSlot[static_cast<std::size_t>(i)], "Cursor", i == pos);
}

void MainMenuManager::ChangeStage(int prev, int cur) {
  if (!objMapPanel) return;
  // The map's children are named from 1, so index 0 is "1/Empty". Hiding must come before showing:
  // at the map's edge prev equals cur, and the other order would leave no frame visible.
  SetChildShown(objMapPanel, std::to_string(prev + 1) + "/Empty", false);
  SetChildShown(objMapPanel, std::to_string(cur + 1) + "/Empty", true);
}

bool MainMenuManager::CheckJoyPad() const { return GetEngine().GetInput().PadConnected(); }

void MainMenuManager::SetUIforJoyPad() {
  const bool pad = CheckJoyPad();
  padShown_ = pad;
  padFlag = pad;
  // The slot cards say how to choose with either device; the slot menu's close control shows the
  // controller's back button while one is connected.
  for (SceneObject* slot : objSlot) {
    SetChildShown(slot, "StartLabel", true);
    SetChildShown(slot, "Button", pad);
  }
  SetChildShown(objSlotMenuPanel, "CloseButton", pad);
  SetChildShown(objSlotMenuPanel, "CloseButtonNoPad", !pad);
  for (SceneObject* layer : {objMenu, objSlotMenuPanel, objMapPanel, objCharacterPanel, objDialogExit,
                             objDialogNew, objPrologue, objModePanel})
    SetChildShown(layer, "PadHints", pad);
}

}  // namespace pellmoor
