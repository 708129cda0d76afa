// The stage map of the current slot (locks from its stage state, best scores, the cursor frame), the start
// of a stage, and the story or endless choice.
#include <algorithm>

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "frontend/MainMenuManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextTable.h"
#include "progression/AdManager.h"

namespace pellmoor {

namespace keys = prefkeys;

namespace {
// The map is a grid filled row by row, so a stage index splits into column index % 6 and row index
// / 6: index 8 is column 2 of row 1.
constexpr int kMapColumns = 6;

// Map entries are named by the stage number counted from 1, so index 0 looks for the child "1".
// The result can be null, and the callers test it.
SceneObject* StageEntry(SceneObject* map, int stageIndex) {
  return map ? map->FindChild(std::to_string(stageIndex + 1)) : nullptr;
}
}  // namespace

std::string MainMenuManager::ReadStateStage(int slot) {
  std::string state =
      SecurePrefs::GetString(keys::SlotKey(slot, keys::slot::kStateStage), keys::kDefaultStateStage);
  // Well formed means exactly one character for each stage, and each of them '0' or '1'.
  const bool wellFormed =
      state.size() == static_cast<std::size_t>(keys::kStageCount) &&
      std::all_of(state.begin(), state.end(), [](char c) { return c == '0' || c == '1'; });
  // An empty state is not reported as damage; it goes straight to the default further down.
  if (!wellFormed && !state.empty()) {
    log::Warning("slot " + std::to_string(slot) + " holds the damaged stage state '" + state +
                 "'; only its '1' places are taken as open");
    // The repair starts with every stage locked and copies only the '1' places both strings have.
    // A state of "1x1" gives 1, 0, 1 and zeros after that; surplus characters are dropped.
    std::string repaired(static_cast<std::size_t>(keys::kStageCount), '0');
    for (std::size_t i = 0; i < repaired.size() && i < state.size(); ++i)
      if (state[i] == '1') repaired[i] = '1';
    state = repaired;
  }
  // A slot whose stages are all locked would have nothing to play: stage 1 is always open.
  if (state.empty() || state.find('1') == std::string::npos) state = keys::kDefaultStateStage;
  return state;
}

// An index outside the loaded state counts as locked, so before the first load every stage reads
// 0.
int MainMenuManager::GetStageState(int stageIndex) const {
  if (stageIndex < 0 || static_cast<std::size_t>(stageIndex) >= stateStage.size()) return 0;
  return stateStage[static_cast<std::size_t>(stageIndex)] == '1' ? 1 : 0;
}

// Finds the highest open stage, not the last one before a gap: "1101" gives 3. With nothing open
// the result is 0.
int MainMenuManager::LastOpenStage() const {
  int stage = 0;
  for (int i = 0; i < prefkeys::kStageCount; ++i)
    if (GetStageState(i) == 1) stage = i;
  return stage;
}

// Index 1 is the second stage, so endless play opens together with it.
bool MainMenuManager::EndlessUnlocked() const { return GetStageState(1) == 1; }

void MainMenuManager::ActiveSelectMap() {
  PlaySound("sfx_se_ui_main_menu_select_01");
  SetShown(objMapPanel, true);
  LoadStateStage();
  posStage = std::clamp(posStage, 0, keys::kStageCount - 1);
  // A move by zero keeps the position and redraws the cursor frame.
  MoveStageCursor(0, 0);
  RefreshModeLabel();
}

void MainMenuManager::CancelSelectMap() {
  SetShown(objMapPanel, false);
  PlaySound("sfx_se_ui_menu_01");
  if (AdManager* ads = AdManager::Instance()) ads->CloseBannerAd();
}

void MainMenuManager::LoadStateStage() {
  stateStage = ReadStateStage(posSlot);
  const std::string prefix = keys::SlotPrefix(posSlot);
  for (int n = 1; n <= static_cast<int>(stateStage.size()); ++n) {
    SceneObject* entry = StageEntry(objMapPanel, n - 1);
    // A stage without an entry on the map is skipped whole, so its score does not reach highscore
    // either.
    if (!entry) continue;
    if (SceneObject* locked = entry->FindChild("Locked")) locked->SetActive(GetStageState(n - 1) != 1);
    const int score = SecurePrefs::GetInt(keys::StageHighscoreKey(prefix, n - 1), 0);
    if (SceneObject* data = entry->FindChild("Data"))
      if (Label* label = data->Get<Label>()) label->SetText(std::to_string(score));
    // Keeps the larger of the value held before the loop and the scores read in it; this line
    // never lowers it.
    if (score > highscore) highscore = score;
  }
}

// Works on column and row apart and clamps both, so a step right from column 5 stays there instead
// of wrapping to the next row. From stage 8 a step down gives column 2, row 2, which is 14 if the
// map has that row and 8 if not.
void MainMenuManager::MoveStageCursor(int dx, int dy) {
  int column = posStage % kMapColumns + dx;
  int row = posStage / kMapColumns + dy;
  column = std::clamp(column, 0, kMapColumns - 1);
  // The division counts full rows only, so the stage count has to fill its last row for the cursor
  // to reach every stage.
  row = std::clamp(row, 0, keys::kStageCount / kMapColumns - 1);
  posStage = row * kMapColumns + column;
  for (int i = 0; i < keys::kStageCount; ++i)
    if (SceneObject* entry = StageEntry(objMapPanel, i))
      if (SceneObject* frame = entry->FindChild("Empty")) frame->SetActive(i == posStage);
}

void MainMenuManager::SelectStage(int stageIndex) {
  if (stageIndex < 0 || stageIndex >= keys::kStageCount) return;
  CountAction();
  posStage = stageIndex;
  MoveStageCursor(0, 0);
  PlayStage();
}

void MainMenuManager::PlayStage() {
  if (GetStageState(posStage) != 1) {
    DisplayMessage(TextTable::Instance().Get("LockedStage"));
    return;
  }
  // A slot in the middle of a run resumes it; any other slot gets the prologue first. posSlot must
  // already be a valid index here.
  if (stateSlot[static_cast<std::size_t>(posSlot)] == keys::kGameStateContinue) {
    ContinueGame();
    return;
  }
  SetShown(objPrologue, true);
}

void MainMenuManager::ActiveSelectMode() {
  CountAction();
  SetShown(objDialogNew, false);
  // The mode panel takes the map's place while it is open and gives it back when it closes.
  modeFromMap_ = Shown(objMapPanel);
  // Has to come after the panel's state is noted above. Hidden first, the map would read as closed
  // and CloseMode would not bring it back.
  SetShown(objMapPanel, false);
  const bool open = EndlessUnlocked();
  if (objModePanel) {
    if (SceneObject* endless = objModePanel->FindChild("Endless")) endless->SetActive(open);
    if (SceneObject* locked = objModePanel->FindChild("EndlessLocked")) locked->SetActive(!open);
  }
  SetShown(objModePanel, true);
}

void MainMenuManager::ChooseMode(bool story) {
  CountAction();
  // A refused endless choice returns before anything changes, so the mode panel stays open with
  // the old mode.
  if (!story && !EndlessUnlocked()) return DisplayErrorEndless();
  prevGameMode = gameMode;
  gameState = keys::kGameStateNew;
  gameMode = story ? keys::kModeStory : keys::kModeEndless;
  SetShown(objModePanel, false);
  // The choice leads on from here, so a later CloseMode must not reopen the map.
  modeFromMap_ = false;
  RefreshModeLabel();
  // A new hero chooses the class next; a hero in the middle of a run goes back to the map.
  if (stateSlot[static_cast<std::size_t>(posSlot)] == keys::kGameStateContinue)
    ActiveSelectMap();
  else
    ActiveSelectCharacter();
}

void MainMenuManager::CloseMode() {
  SetShown(objModePanel, false);
  if (modeFromMap_) SetShown(objMapPanel, true);
  modeFromMap_ = false;
}

void MainMenuManager::RefreshModeLabel() {
  // Any mode other than endless is labelled as story.
  if (labelMode) labelMode->SetKey(gameMode == keys::kModeEndless ? "UI_EndlessMode" : "UI_StoryMode");
}

void MainMenuManager::DisplayErrorLock() { ShowNotice(labelErrorLock, "HideErrorLock"); }
void MainMenuManager::DisplayErrorEndless() { ShowNotice(labelErrorEndless, "HideErrorEndless"); }
void MainMenuManager::HideErrorLock() {
  if (labelErrorLock) labelErrorLock->Object().SetActive(false);
}
void MainMenuManager::HideErrorEndless() {
  if (labelErrorEndless) labelErrorEndless->Object().SetActive(false);
}

}  // namespace pellmoor
