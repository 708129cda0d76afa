// The controller of the menu scene "MenuScene": the title with its slowly changing colour over a random
// background, the three save slots (create a Knight or a Sorcerer in an empty one, continue or delete an
// occupied one), the stage map and the mode choice, the credits, the exit confirmation and the hand-over
// of a run to the play scene through the saved state ("SlotPos", "StagePos", "GameMode" and the slot's
// "GameState"). Which layer is open is only which panels are shown; Escape and Return walk those layers
// in a fixed order each frame.
//
// The stage map and the mode panel are in MainMenuStages.cpp.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataTables.h"
#include "core/Guarded.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Render.h"
#include "platform/engine/Routine.h"

namespace pellmoor {

class Label;
struct LoadProgress;

// An opaque colour of 8-bit channels, as the title animation counts.
struct Rgba8 {
  int r = 0, g = 0, b = 0, a = 255;
  Color ToColor() const;
  bool SameRgb(const Rgba8& o) const { return r == o.r && g == o.g && b == o.b; }
};

class MainMenuManager : public Component {
 public:
  static MainMenuManager* Instance() { return instance_; }
  static void Describe(TypeBuilder<MainMenuManager>& b);

  MainMenuManager();
  ~MainMenuManager() override;

  void Configure(const Props& props) override;
  void OnCreate() override;
  void OnStart() override;
  void OnFixedStep(float step) override;
  void OnFrame(float step) override;
  void OnAppPause(bool paused) override;
  void OnDestroy() override;

  // --- Title and slots ----------------------------------------------------------------------------
  void ClickStart();
  void SelectedSlot1() { SelectedSlot(0); }
  void SelectedSlot2() { SelectedSlot(1); }
  void SelectedSlot3() { SelectedSlot(2); }
  void SelectedSlot(int slot);
  void SelectKnight() { SelectClass(1); }
  void SelectSorcerer() { SelectClass(2); }
  void CloseSelectCharacter();
  void ActiveSelectCharacter();
  void ActiveSlotCharacterMenu();
  void CancelSlotCharacterMenu();
  void ActiveDeleteConfirm();
  void DeleteCharacter();
  void CancelNewGame();
  void CancelSlot();
  void RunNewGame();
  void NewGame();
  void ContinueGame();
  void ClickCredit();
  void CloseCredit();
  void OnClick();
  void ClickExit();
  void AcceptExit();
  void CancelExit();
  void ClickShare();
  void OpenCommunityPage();
  void MoreGames();
  void OnLoadingProgress();
  void OffLoadingProgress();
  void DisplayMessage(std::string_view text);
  bool CanUseMenu() const;
  // The anti-tamper guard's notice: shown, then the game closes.
  void ShowTamperNotice();

  void UpdateCharacterSlot();
  void LoadSlotInfo(int pos);
  void InitSlotInfo(int pos);
  void LoadGameState();
  void SaveGameState();
  void UpdateHighscore();
  void LoadMap();

  // --- Language (MainMenuLocalize.cpp) ---------------------------------------------------------------
  // The language and its font from the system (or this computer's setting); a Chinese system with no
  // script chosen yet asks for one first.
  void SetLanguage();
  void SelectSimplified();
  void SelectTraditional();
  void LocalizeProceed();
  std::string krFont = "cjk-kr", enFont = "latin", jaFont = "cjk-jp", chFont = "cjk-sc", ruFont = "latin",
              commonFont = "latin";
  std::string twFont = "cjk-tc";  // traditional Chinese takes the traditional face of the Chinese font
  std::string pickupFont = "latin";

  // --- Stage map and mode (MainMenuStages.cpp) --------------------------------------------------------
  void ActiveSelectMap();
  void CancelSelectMap();
  void LoadStateStage();
  void PlayStage();
  int GetStageState(int stageIndex) const;
  // The last stage of the map that is open (0 when only the first is).
  int LastOpenStage() const;
  void SelectStage(int stageIndex);
  void SelectStage1() { SelectStage(0); }
  void SelectStage2() { SelectStage(1); }
  void SelectStage3() { SelectStage(2); }
  void SelectStage4() { SelectStage(3); }
  void SelectStage5() { SelectStage(4); }
  void SelectStage6() { SelectStage(5); }
  void SelectStage7() { SelectStage(6); }
  void SelectStage8() { SelectStage(7); }
  void SelectStage9() { SelectStage(8); }
  void SelectStage10() { SelectStage(9); }
  void SelectStage11() { SelectStage(10); }
  void SelectStage12() { SelectStage(11); }
  void ActiveSelectMode();
  void StoryNewGame() { ChooseMode(true); }
  void EndlessNewGame() { ChooseMode(false); }
  void CloseMode();
  void DisplayErrorLock();
  void DisplayErrorEndless();
  void HideErrorLock();
  void HideErrorEndless();
  // Endless mode opens for a slot once its first stage has been cleared.
  bool EndlessUnlocked() const;
  // Moves the map's cursor frame by `dx` stages along a row and `dy` rows.
  void MoveStageCursor(int dx, int dy);

  // --- Directional commands and the controller (MainMenuPad.cpp) ---------------------------------------
  enum class Dpad : std::uint8_t { None = 0, Right = 1, Left = 2, Up = 3, Down = 4 };
  void ChangeUpMenu();
  void ChangeDownMenu();
  void ChangeLeftMenu();
  void ChangeRightMenu();
  // Highlights slot card `pos` (0..2) and draws the other two normally.
  void ChangeSlot(int pos);
  // Moves the map's highlighted frame from stage index `prev` to `cur`.
  void ChangeStage(int prev, int cur);
  // Whether a game controller is connected now.
  bool CheckJoyPad() const;
  // Shows the controller's hints while one is connected, the touch and keyboard controls otherwise.
  void SetUIforJoyPad();
  // Stages in a row of the map: Up and Down move by a row.
  static constexpr int kMapRow = 6;
  Dpad control = Dpad::None;
  bool padFlag = false, flagX = true, flagY = true;

  // --- Game services and the cloud copy (MainMenuServices.cpp) ---------------------------------------
  static void DescribeServices(TypeBuilder<MainMenuManager>& b);
  void OpenGameServices();
  void CloseGameServices();
  void ClickRanking();
  void ClickAchivement();
  void ToggleSignIn();
  void UseClipboardCloudFolder();
  void UseDefaultCloudFolder();
  void RefreshServicesPanel();
  void OpenCloud();
  void CloseCloud();
  void ActiveSaveCloudDialog();
  void AcceptSaveCloud();
  void DeactiveSaveCloudDialog();
  void SaveToCloud();
  void LoadFromCloud();
  void OnCloudSaveState(bool ok);
  void OnCloudLoadState(bool ok);
  void OnCloudNoData();
  // Escape on the services' layers (the platform's screens, the cloud confirmation); false when none is up.
  bool CloseServicesLayer();

  // --- Fields the scene sets ------------------------------------------------------------------------
  Label* labelTitle = nullptr;
  SceneObject* objMap1 = nullptr;
  SceneObject* objMap2 = nullptr;
  SceneObject* objDialogNew = nullptr;
  SceneObject* objDialogExit = nullptr;
  SceneObject* objDialogSaveCloud = nullptr;
  SceneObject* objDialogSelectFont = nullptr;
  SceneObject* objCredit = nullptr;
  SceneObject* objMenu = nullptr;
  SceneObject* objPrologue = nullptr;
  SceneObject* objOptionWindow = nullptr;
  SceneObject* objOptionPanel = nullptr;
  SceneObject* objCloudPanel = nullptr;
  SceneObject* objCharacterPanel = nullptr;
  SceneObject* objProgressPanel = nullptr;
  Label* labelTooltip = nullptr;
  Label* labelEquip = nullptr;
  Label* labelPrologue = nullptr;
  Label* labelTouch = nullptr;
  Label* labelErrorLock = nullptr;
  Label* labelErrorEndless = nullptr;
  Label* labelErrorCheat = nullptr;
  Label* labelMessage = nullptr;
  Label* labelMode = nullptr;  // the map's mode button caption
  SceneObject* objModePanel = nullptr;
  SceneObject* objServicesPanel = nullptr;
  SceneObject* objSlotPanel = nullptr;
  SceneObject* objSlotMenuPanel = nullptr;
  SceneObject* objPlayMenu = nullptr;
  SceneObject* objDeleteMenu = nullptr;
  SceneObject* objMapPanel = nullptr;
  std::array<SceneObject*, 3> objSlot{};
  std::string itemDB;  // the item table's file
  // The background planes scroll left at this speed (world units a second) and wrap.
  float mapScrollSpeed = 0.05f;

  // --- State ----------------------------------------------------------------------------------------
  Rgba8 lerpedColor, originColor, targetColor;
  float colorOffset = 0;
  PictureId mapTexture = 0;
  std::string gameState = "new";
  std::string gameMode = "Story";
  std::string prevGameMode = "Story";
  bool bInit = false;  // the build's store-wipe switch, off in every shipped build
  Guarded<int> highscore{0};
  int posSlot = 0;
  int posCharacter = 0;
  int posStage = 0;
  std::array<std::string, 3> stateSlot{"new", "new", "new"};
  std::string stateStage = "100000000000";
  std::vector<ITEM> itemArray;
  Rgba8 activeColor{102, 201, 253, 255};
  Rgba8 disableColor{218, 218, 218, 255};

  // What the player has done in this menu (presses and keys that did something), also added up for the
  // whole run under the run report's "menu_actions".
  int menuActions = 0;

 private:
  void CountAction();
  void SelectClass(int characterClass);
  void ChooseMode(bool story);
  void HandleEscape();
  void HandleReturn();
  void HandleArrows();
  bool Shown(const SceneObject* obj) const { return obj && obj->ActiveInScene(); }
  void SetShown(SceneObject* obj, bool shown);
  void PlaySound(std::string_view name);
  // A "Yes"/"No" dialog: which of the two is highlighted, and whether "Yes" is.
  void HighlightChoice(SceneObject* dialog, bool yes);
  bool YesActive(const SceneObject* dialog) const;
  void HighlightClass();
  void ShowNotice(Label* label, std::string_view hideOperation);
  void HideMessage();
  void Quit();
  Routine StartLoad();
  Rgba8 RandomColor();
  void RefreshModeLabel();
  static bool IsFontField(std::string_view key);
  void ConfigureFonts(const Props& props);
  // The stored slot state, with a warning for a text that is neither of the two.
  std::string ReadSlotState(int slot);
  // The stored stage state of the slot, repaired for reading (never written back).
  std::string ReadStateStage(int slot);

  std::shared_ptr<const LoadProgress> loading_;
  bool tamperNoticeShown_ = false;
  bool modeFromMap_ = false;
  bool padShown_ = false;
  static MainMenuManager* instance_;
};

}  // namespace pellmoor
