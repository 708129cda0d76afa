/*
 * Runs the title menu from its scene wiring to the hand-over to the play scene. Buttons arrive
 * through the operation names registered in Describe and keys through OnFrame, and both lead to
 * the same methods, which show and hide panels. The chosen slot, posSlot, is shared state:
 * SelectedSlot sets it, and the saving, deleting and starting methods write under it. SecurePrefs
 * is the channel to the play scene, so NewGame and ContinueGame store slot, stage and mode before
 * StartLoad begins. While loading_ is set, the menu takes no keys and starts no second load.
 */
#include "frontend/MainMenuManager.h"

#include <algorithm>

#include "core/CsvGrid.h"
#include "core/LanguageRule.h"
#include "core/PlayerOptions.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "core/SoundManager.h"
#include "frontend/OptionManager.h"
#include "pellmoor/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Props.h"
#include "platform/engine/Render.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/Share.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "play/PlayHelpers.h"
#include "progression/AdManager.h"

namespace pellmoor {

namespace keys = prefkeys;

// Set in OnCreate and cleared in OnDestroy or the destructor, but there only when it still points
// at the object going away. An old menu destroyed late therefore cannot clear the pointer of a
// newer one.
MainMenuManager* MainMenuManager::instance_ = nullptr;

namespace {

constexpr const char* kSelectSound = "sfx_se_ui_main_menu_select_01";
constexpr const char* kBackSound = "sfx_se_ui_menu_01";
// Shared by DisplayMessage and ShowNotice, so messages and notices stay up equally long.
constexpr float kMessageSeconds = 1.5f;
// This item and the shield below are drawn for an occupied slot that has no stored id. They are
// fallbacks for a missing entry; a stored id, even 0, is looked up as it is.
constexpr int kDefaultWeapon = 2000;
constexpr int kDefaultShield = 2558;

// Pairs a property name of the scene file with the member it fills. Configure walks the table
// twice, once to accept the key and once to assign it, so a new scene object needs one row here
// and no further code there.
struct ObjectField {
  const char* key;
  SceneObject* MainMenuManager::*field;
};
constexpr ObjectField kObjectFields[] = {
    {"objMap1", &MainMenuManager::objMap1},
    {"objMap2", &MainMenuManager::objMap2},
    {"objDialogNew", &MainMenuManager::objDialogNew},
    {"objDialogExit", &MainMenuManager::objDialogExit},
    {"objDialogSaveCloud", &MainMenuManager::objDialogSaveCloud},
    {"objDialogSelectFont", &MainMenuManager::objDialogSelectFont},
    {"objCredit", &MainMenuManager::objCredit},
    {"objMenu", &MainMenuManager::objMenu},
    {"objPrologue", &MainMenuManager::objPrologue},
    {"objOptionWindow", &MainMenuManager::objOptionWindow},
    {"objOptionPanel", &MainMenuManager::objOptionPanel},
    {"objCloudPanel", &MainMenuManager::objCloudPanel},
    {"objCharacterPanel", &MainMenuManager::objCharacterPanel},
    {"objProgressPanel", &MainMenuManager::objProgressPanel},
    {"objModePanel", &MainMenuManager::objModePanel},
    {"objServicesPanel", &MainMenuManager::objServicesPanel},
    {"objSlotPanel", &MainMenuManager::objSlotPanel},
    {"objSlotMenuPanel", &MainMenuManager::objSlotMenuPanel},
    {"objPlayMenu", &MainMenuManager::objPlayMenu},
    {"objDeleteMenu", &MainMenuManager::objDeleteMenu},
    {"objMapPanel", &MainMenuManager::objMapPanel},
};

// The same pairing for labels. It is a separate table because these properties are resolved to a
// Label component, not to the object itself.
struct LabelField {
  const char* key;
  Label* MainMenuManager::*field;
};
constexpr LabelField kLabelFields[] = {
    {"labelTitle", &MainMenuManager::labelTitle},
    {"labelTooltip", &MainMenuManager::labelTooltip},
    {"labelEquip", &MainMenuManager::labelEquip},
    {"labelPrologue", &MainMenuManager::labelPrologue},
    {"labelTouch", &MainMenuManager::labelTouch},
    {"labelErrorLock", &MainMenuManager::labelErrorLock},
    {"labelErrorEndless", &MainMenuManager::labelErrorEndless},
    {"labelErrorCheat", &MainMenuManager::labelErrorCheat},
    {"labelMessage", &MainMenuManager::labelMessage},
    {"labelMode", &MainMenuManager::labelMode},
};

// The names count from 1 and the array from 0: "objSlot1" fills objSlot[0], which belongs to saved
// slot 0.
constexpr const char* kSlotFields[3] = {"objSlot1", "objSlot2", "objSlot3"};

// Null when the root, the child or its Label is missing. Callers test the result and skip that
// piece, so a scene without some decoration still works.
Label* LabelAt(SceneObject* root, std::string_view path) {
  if (!root) return nullptr;
  SceneObject* o = root->FindChild(path);
  return o ? o->Get<Label>() : nullptr;
}

PictureWidget* PictureAt(SceneObject* root, std::string_view path) {
  if (!root) return nullptr;
  SceneObject* o = root->FindChild(path);
  return o ? o->Get<PictureWidget>() : nullptr;
}

}  // namespace

// Maps the range 0 to 255 onto 0 to 1, so 255 gives 1.0 and 51 gives 0.2. YesActive relies on
// equal Rgba8 values giving exactly equal floats here.
Color Rgba8::ToColor() const {
  return Color{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
               static_cast<float>(a) / 255.0f};
}

// The strings are the names by which operations are asked for, so they must stay in step with
// their users. "HideMessage", for one, is also the text DisplayMessage hands to CallLater and
// CancelCall.
void MainMenuManager::Describe(TypeBuilder<MainMenuManager>& b) {
  b.Op("ClickStart", &MainMenuManager::ClickStart)
      .Op("SelectedSlot1", &MainMenuManager::SelectedSlot1)
      .Op("SelectedSlot2", &MainMenuManager::SelectedSlot2)
      .Op("SelectedSlot3", &MainMenuManager::SelectedSlot3)
      .Op("SelectKnight", &MainMenuManager::SelectKnight)
      .Op("SelectSorcerer", &MainMenuManager::SelectSorcerer)
      .Op("CloseSelectCharacter", &MainMenuManager::CloseSelectCharacter)
      .Op("ActiveSelectCharacter", &MainMenuManager::ActiveSelectCharacter)
      .Op("ActiveSlotCharacterMenu", &MainMenuManager::ActiveSlotCharacterMenu)
      .Op("CancelSlotCharacterMenu", &MainMenuManager::CancelSlotCharacterMenu)
      .Op("ActiveDeleteConfirm", &MainMenuManager::ActiveDeleteConfirm)
      .Op("DeleteCharacter", &MainMenuManager::DeleteCharacter)
      .Op("CancelNewGame", &MainMenuManager::CancelNewGame)
      .Op("CancelSlot", &MainMenuManager::CancelSlot)
      .Op("RunNewGame", &MainMenuManager::RunNewGame)
      .Op("NewGame", &MainMenuManager::NewGame)
      .Op("ContinueGame", &MainMenuManager::ContinueGame)
      .Op("ClickCredit", &MainMenuManager::ClickCredit)
      .Op("CloseCredit", &MainMenuManager::CloseCredit)
      .Op("OnClick", &MainMenuManager::OnClick)
      .Op("ClickExit", &MainMenuManager::ClickExit)
      .Op("AcceptExit", &MainMenuManager::AcceptExit)
      .Op("CancelExit", &MainMenuManager::CancelExit)
      .Op("ClickShare", &MainMenuManager::ClickShare)
      .Op("OpenCommunityPage", &MainMenuManager::OpenCommunityPage)
      .Op("MoreGames", &MainMenuManager::MoreGames)
      .Op("OnLoadingProgress", &MainMenuManager::OnLoadingProgress)
      .Op("OffLoadingProgress", &MainMenuManager::OffLoadingProgress)
      .Op("HideMessage", &MainMenuManager::HideMessage)
      .Op("ActiveSelectMap", &MainMenuManager::ActiveSelectMap)
      .Op("CancelSelectMap", &MainMenuManager::CancelSelectMap)
      .Op("PlayStage", &MainMenuManager::PlayStage)
      .Op("ActiveSelectMode", &MainMenuManager::ActiveSelectMode)
      .Op("StoryNewGame", &MainMenuManager::StoryNewGame)
      .Op("EndlessNewGame", &MainMenuManager::EndlessNewGame)
      .Op("CloseMode", &MainMenuManager::CloseMode)
      .Op("DisplayErrorLock", &MainMenuManager::DisplayErrorLock)
      .Op("DisplayErrorEndless", &MainMenuManager::DisplayErrorEndless)
      .Op("HideErrorLock", &MainMenuManager::HideErrorLock)
      .Op("HideErrorEndless", &MainMenuManager::HideErrorEndless)
      .Op("Quit", &MainMenuManager::Quit)
      .Op("SelectSimplified", &MainMenuManager::SelectSimplified)
      .Op("SelectTraditional", &MainMenuManager::SelectTraditional);
  DescribeServices(b);
  using Select = void (MainMenuManager::*)();
  // The array has kStageCount elements. Too many entries would not compile, but too few would
  // leave null pointers at the end, and the loop below would register those, so the list must grow
  // together with the count.
  constexpr Select kStages[keys::kStageCount] = {
      &MainMenuManager::SelectStage1,  &MainMenuManager::SelectStage2,  &MainMenuManager::SelectStage3,
      &MainMenuManager::SelectStage4,  &MainMenuManager::SelectStage5,  &MainMenuManager::SelectStage6,
      &MainMenuManager::SelectStage7,  &MainMenuManager::SelectStage8,  &MainMenuManager::SelectStage9,
      &MainMenuManager::SelectStage10, &MainMenuManager::SelectStage11, &MainMenuManager::SelectStage12};
  // Operation names count from 1: i = 0 registers "SelectStage1".
  for (int i = 0; i < keys::kStageCount; ++i) b.Op("SelectStage" + std::to_string(i + 1), kStages[i]);
}

MainMenuManager::MainMenuManager() = default;

MainMenuManager::~MainMenuManager() {
  if (instance_ == this) instance_ = nullptr;
}

// Works in two passes. The first checks the keys that are there and reports unknown ones, so a
// misspelt property is not silently ignored; the second assigns the properties present and leaves
// the other members at their defaults.
void MainMenuManager::Configure(const Props& props) {
  const auto& json = props.Json();
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type" || key == "path") continue;
    // Properties outside the tables are named here by hand. A new one has to be added to this test
    // as well as read below, or it is reported as unknown.
    bool known = key == "itemDB" || key == "mapScrollSpeed" || IsFontField(key);
    for (const auto& f : kObjectFields) known |= key == f.key;
    for (const auto& f : kLabelFields) known |= key == f.key;
    for (const char* f : kSlotFields) known |= key == f;
    if (!known) props.Fail(key, "unknown property");
  }
  for (const auto& f : kObjectFields)
    if (props.Has(f.key)) this->*f.field = props.Object(f.key);
  for (const auto& f : kLabelFields)
    if (props.Has(f.key)) this->*f.field = props.Get<Label>(f.key);
  for (int i = 0; i < 3; ++i)
    if (props.Has(kSlotFields[i])) objSlot[static_cast<std::size_t>(i)] = props.Object(kSlotFields[i]);
  ConfigureFonts(props);
  if (props.Has("itemDB")) itemDB = props.Text("itemDB");
  if (props.Has("mapScrollSpeed")) mapScrollSpeed = props.Float("mapScrollSpeed");
}

// Prepares what OnStart depends on: the preference keys, the optional wipe and the item table are
// done here, before the slots are read there.
void MainMenuManager::OnCreate() {
  instance_ = this;
  guard::ResetAlarm();
  // The handler captures nothing and looks the menu up when it is called. If the menu is gone by
  // then, Instance() is null and nothing happens, where a captured pointer would dangle.
  guard::SetTamperHandler([] {
    if (MainMenuManager* m = MainMenuManager::Instance()) m->ShowTamperNotice();
  });
  SecurePrefs::InstallKeys();
  // The wipe comes before OnStart reads the slots, so after it ReadSlotState finds no stored state
  // and reports the slots as new.
  bInit = settings::kWipeStoreAtStart;
  if (bInit) {
    log::Warning("the menu wipes the whole saved state (a development build)");
    SecurePrefs::Store().DeleteAll();
  }
  // A missing or malformed item table does not stop the menu. The exception is logged and the list
  // emptied, so LoadSlotInfo finds no row for an id and leaves the item pictures blank.
  if (!itemDB.empty()) {
    try {
      Resources& res = GetEngine().GetResources();
      itemArray = LoadItemData(CsvGrid::Split(res.ReadText(itemDB)), itemDB);
    } catch (const std::exception& e) {
      log::Warning(std::string("the menu shows slots without item pictures: ") + e.what());
      itemArray.clear();
    }
  }
  SetUIforJoyPad();
}

void MainMenuManager::OnStart() {
  // The language first, so every text built below is in it.
  SetLanguage();
  originColor = RandomColor();
  targetColor = RandomColor();
  lerpedColor = originColor;
  if (labelTitle) labelTitle->SetColor(targetColor.ToColor());
  LoadMap();
  LoadGameState();
  UpdateHighscore();
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->ApplyBGMOption();
    sound->ApplySFXOption();
    sound->PlayBGM("sfx_bgm_title", SoundManager::kMusicVolume);
  }
  if (AdManager* ads = AdManager::Instance()) ads->CloseBannerAd();
  // The exit question starts on Yes and the deletion question on No, so a hasty confirm never
  // lands on the destructive answer. ClickExit and ActiveDeleteConfirm set the same choices again
  // on opening.
  HighlightChoice(objDialogExit, true);
  HighlightChoice(objDialogNew, false);
  RefreshModeLabel();
  RefreshServicesPanel();
}

void MainMenuManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void MainMenuManager::OnAppPause(bool paused) {
  log::Info(paused ? "menu: the game went to the background" : "menu: the game came back");
}

// Alpha is fixed at 255, so the title changes colour but stays opaque.
Rgba8 MainMenuManager::RandomColor() {
  Random& rng = GetEngine().GetRandom();
  return Rgba8{rng.Range(0, 256), rng.Range(0, 256), rng.Range(0, 256), 255};
}

// Fades the title from originColor to targetColor. The offset grows by 0.01 a call, whatever the
// step length, so a fade takes about a hundred fixed steps, or fewer when the two colours are
// close.
void MainMenuManager::OnFixedStep(float /*step*/) {
  const float t = std::clamp(colorOffset, 0.0f, 1.0f);
  // The cast drops the fraction, so a channel going from 10 to 20 at t = 0.25 shows 10 + 2 = 12.
  // At t = 1 the result is exactly b, and because t is clamped to 1 the equality test below is
  // sure to succeed in the end.
  auto lerp = [t](int a, int b) { return a + static_cast<int>(static_cast<float>(b - a) * t); };
  lerpedColor = Rgba8{lerp(originColor.r, targetColor.r), lerp(originColor.g, targetColor.g),
                      lerp(originColor.b, targetColor.b), 255};
  if (labelTitle) labelTitle->SetColor(lerpedColor.ToColor());
  colorOffset += 0.01f;
  // Compares the colour just shown. The next fade starts from that same colour, so the title does
  // not jump when a new target is drawn.
  if (lerpedColor.SameRgb(targetColor)) {
    colorOffset = 0;
    originColor = lerpedColor;
    targetColor = RandomColor();
  }
}

void MainMenuManager::OnFrame(float step) {
  // The two background planes sit side by side and drift left, each jumping behind the other when it has
  // left the screen.
  if (objMap1 && objMap2 && mapScrollSpeed > 0) {
    // The plane's horizontal scale is taken as its width, so the planes have to start one such
    // width apart for the seam to close.
    const float width = objMap1->LocalScale().x;
    for (SceneObject* plane : {objMap1, objMap2}) {
      Vec3 p = plane->LocalPosition();
      p.x -= mapScrollSpeed * step;
      // Moving by twice the width, not to a fixed place, keeps the overshoot. With width 20, a
      // plane that reaches -20.2 goes to 19.8 while the other stands at -0.2, still exactly 20
      // apart.
      if (p.x <= -width) p.x += 2 * width;
      plane->SetLocalPosition(p);
    }
  }
  if (loading_) return;  // the play scene is on its way; the menu takes no more keys
  // While the options window waits for the key to bind, it takes every key.
  if (const PlayerOptions* options = PlayerOptions::Current(); options && options->WaitingForKey()) return;
  // The pad layout is rebuilt when the state of the pad differs from the one last shown, not on
  // each frame.
  if (padShown_ != CheckJoyPad()) SetUIforJoyPad();
  if (AdManager::HoldsScreen()) return;  // the question or the card answers the keys
  // One command at most is handled per frame, Back before the others, so a single frame cannot
  // close one layer and confirm the one below it.
  const Navigation& nav = GetEngine().Nav();
  if (nav.Fired(NavCommand::Back))
    HandleEscape();
  else if (nav.Fired(NavCommand::Confirm) || nav.Fired(NavCommand::Pause))
    HandleReturn();
  else
    HandleArrows();
}

// Closes one layer per press. The tests run from the top layer down and return at the first match,
// so their order is the stacking order: a new window must be tested before those it can cover.
// With nothing open, the press asks whether to leave the game.
void MainMenuManager::HandleEscape() {
  CountAction();
  // The services windows get the first say; true means one of them used the press.
  if (CloseServicesLayer()) return;
  // Escape skips the prologue by starting the game, as Confirm does; it does not lead back to the
  // menu.
  if (Shown(objPrologue)) return NewGame();
  // The mode panel opens over the slots in the map's place, so it is the top layer while shown.
  if (Shown(objModePanel)) return CloseMode();
  if (Shown(objMapPanel)) return CancelSelectMap();
  if (Shown(objDialogNew)) return CancelNewGame();
  if (Shown(objCharacterPanel)) return CloseSelectCharacter();
  if (Shown(objSlotMenuPanel)) return CancelSlotCharacterMenu();
  if (Shown(objSlotPanel)) return CancelSlot();
  if (Shown(objDialogExit)) return CancelExit();
  if (Shown(objCredit)) return CloseCredit();
  if (Shown(objOptionPanel)) {
    // Escape closes the options window as its close button does, saving the options.
    if (OptionManager* options = OptionManager::Instance()) return options->ClickClose();
    // Without an OptionManager the panel is closed by hand, so the player is not stuck in it.
    SetShown(objOptionPanel, false);
    SetShown(objMenu, true);
    return;
  }
  if (Shown(objServicesPanel)) return SetShown(objServicesPanel, false);
  if (Shown(objCloudPanel)) return SetShown(objCloudPanel, false);
  ClickExit();
}

// Confirms whatever the front layer has selected. As in HandleEscape, the first match wins and the
// order matters.
void MainMenuManager::HandleReturn() {
  if (Shown(objPrologue)) {
    CountAction();
    return NewGame();
  }
  if (Shown(objMapPanel)) {
    CountAction();
    return PlayStage();
  }
  if (Shown(objDialogExit)) {
    CountAction();
    // The dialog keeps no separate flag for its choice: YesActive reads it from the label colour
    // that HighlightChoice set.
    return YesActive(objDialogExit) ? AcceptExit() : CancelExit();
  }
  // The slot, the class and the deletion count themselves: one press, one action.
  if (Shown(objDialogNew)) {
    if (YesActive(objDialogNew)) return DeleteCharacter();
    CountAction();
    return CancelNewGame();
  }
  if (Shown(objCharacterPanel)) return posCharacter != 0 ? SelectSorcerer() : SelectKnight();
  // The slot panel stays visible under the slot menu. Without the second test, Confirm would
  // choose the slot again instead of acting on the menu's entry.
  if (Shown(objSlotPanel) && !Shown(objSlotMenuPanel)) return SelectedSlot(posSlot);
  if (Shown(objSlotMenuPanel)) {
    CountAction();
    // Which of the two entries is visible serves as the selection: objPlayMenu shown means play,
    // otherwise delete.
    return Shown(objPlayMenu) ? ActiveSelectMap() : ActiveDeleteConfirm();
  }
  if (Shown(objCredit)) return CloseCredit();
  if (Shown(objMenu) && CanUseMenu()) return ClickStart();
}

// Counts twice, in this menu's own counter and in the engine's report, whose total carries on from
// the value it already holds. A missing "menu_actions" comes back from the JSON lookup as null,
// which is no integer, so the first action sets it to 1.
void MainMenuManager::CountAction() {
  ++menuActions;
  nlohmann::json& total = GetEngine().Report().Values()["menu_actions"];
  total = total.is_number_integer() ? total.get<int>() + 1 : 1;
}

// Accepts null, so callers can pass panels that the scene does not define.
void MainMenuManager::SetShown(SceneObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

void MainMenuManager::PlaySound(std::string_view name) {
  if (SoundManager* sound = SoundManager::Instance())
    sound->Play_Effect_Sound(name, false, SoundManager::kEffectVolume);
}

// Marks the choice by colour and cursor. The colour of Yes is also the stored answer that
// YesActive reads, so activeColor and disableColor must differ in red, green or blue, and other
// code must not recolour that label.
void MainMenuManager::HighlightChoice(SceneObject* dialog, bool yes) {
  if (!dialog) return;
  if (Label* y = LabelAt(dialog, "Yes/Label")) y->SetColor((yes ? activeColor : disableColor).ToColor());
  if (Label* n = LabelAt(dialog, "No/Label")) n->SetColor((yes ? disableColor : activeColor).ToColor());
  SetChildShown(dialog, "Yes/Cursor", yes);
  SetChildShown(dialog, "No/Cursor", !yes);
}

// Exact float comparison works because HighlightChoice gave the label the result of the same
// conversion from the same activeColor. A missing dialog or label counts as No, so a deletion
// cannot be confirmed by accident.
bool MainMenuManager::YesActive(const SceneObject* dialog) const {
  if (!dialog) return false;
  // The cast is there because LabelAt takes a mutable object; the dialog is not changed here.
  const Label* yes = LabelAt(const_cast<SceneObject*>(dialog), "Yes/Label");
  if (!yes) return false;
  const Color c = yes->GetColor();
  const Color a = activeColor.ToColor();
  return c.r == a.r && c.g == a.g && c.b == a.b;
}

void MainMenuManager::HighlightClass() {
  SetChildShown(objCharacterPanel, "Knight/Cursor", posCharacter == 0);
  SetChildShown(objCharacterPanel, "Sorceress/Cursor", posCharacter != 0);
}

// Guards the main menu's buttons, which can still be pressed while a window lies over them. A new
// window that opens over the menu belongs in this list. The menu is also closed to them from the
// start of a load until that load fails.
bool MainMenuManager::CanUseMenu() const {
  for (const SceneObject* o : {objDialogNew, objDialogExit, objServicesPanel, objModePanel, objCloudPanel,
                               objDialogSaveCloud, objCharacterPanel, objDialogSelectFont})
    if (Shown(o)) return false;
  return !loading_;
}

// ---------------------------------------------------------------------------------------------------
// Title, slots and the hand-over

void MainMenuManager::LoadMap() {
  const int n = GetEngine().GetRandom().Range(1, 13);
  // Pads the number to three digits: 7 gives "menu_background_007" and 12 gives
  // "menu_background_012".
  const std::string path =
      std::string("texture/map_nocolor/menu_background_") + (n > 9 ? "0" : "00") + std::to_string(n);
  mapTexture = GetEngine().GetResources().LoadPicture(path);
  if (!mapTexture) log::Warning("the menu background " + path + " cannot be loaded");
  for (SceneObject* plane : {objMap1, objMap2}) {
    if (!plane) continue;
    if (auto* quad = plane->Get<QuadRenderer>()) quad->SetPictureId(mapTexture);
  }
}

// Returns one of the two known states, so callers need compare with just one of them. A missing
// entry reads as new. An unknown value is treated as new as well, but the stored text is left
// untouched.
std::string MainMenuManager::ReadSlotState(int slot) {
  std::string state =
      SecurePrefs::GetString(keys::SlotKey(slot, keys::slot::kGameState), keys::kGameStateNew);
  if (state != keys::kGameStateNew && state != keys::kGameStateContinue) {
    log::Warning("slot " + std::to_string(slot) + " holds the unknown state '" + state +
                 "'; it is shown empty");
    state = keys::kGameStateNew;
  }
  return state;
}

void MainMenuManager::LoadGameState() {
  for (int i = 0; i < keys::kSlotCount; ++i) stateSlot[static_cast<std::size_t>(i)] = ReadSlotState(i);
  // The current gameMode is the default, so a store without a mode leaves the choice as it was.
  std::string mode = SecurePrefs::GetString(keys::kGameMode, gameMode);
  if (mode != keys::kModeStory && mode != keys::kModeEndless) {
    log::Warning("the stored mode '" + mode + "' is unknown; the story mode is chosen");
    mode = keys::kModeStory;
  }
  gameMode = prevGameMode = mode;
}

// Writes gameState under posSlot, so both must be set before the call. The mode has no slot in its
// key and is shared by the three slots.
void MainMenuManager::SaveGameState() {
  SecurePrefs::SetString(keys::SlotKey(posSlot, keys::slot::kGameState), gameState);
  SecurePrefs::SetString(keys::kGameMode, gameMode);
}

// Reads the score of the slot in posSlot, which is why SelectedSlot calls it after changing the
// slot and not before.
void MainMenuManager::UpdateHighscore() {
  highscore = SecurePrefs::GetInt(keys::SlotKey(posSlot, keys::slot::kHighscore), 0);
}

void MainMenuManager::ClickStart() {
  if (!CanUseMenu()) return;
  CountAction();
  PlaySound(kSelectSound);
  SetShown(objMenu, false);
  SetShown(objSlotPanel, true);
  // The cursor returns to the first slot whenever the slot screen opens.
  posSlot = 0;
  for (int i = 0; i < keys::kSlotCount; ++i)
    SetChildShown(objSlot[static_cast<std::size_t>(i)], "Cursor", i == posSlot);
  UpdateCharacterSlot();
  // The banner goes with the slot screen: it is shown on entering, and CancelSlot closes it on the
  // way back.
  if (AdManager* ads = AdManager::Instance()) ads->ShowBannerAd();
}

// Draws from the cached stateSlot, not from the preferences. After a slot's stored state changes,
// LoadGameState must run first, or the old picture is drawn again.
void MainMenuManager::UpdateCharacterSlot() {
  for (int i = 0; i < keys::kSlotCount; ++i) {
    SceneObject* panel = objSlot[static_cast<std::size_t>(i)];
    const bool occupied = stateSlot[static_cast<std::size_t>(i)] == keys::kGameStateContinue;
    SetChildShown(panel, "Character", occupied);
    SetChildShown(panel, "Info", occupied);
    SetChildShown(panel, "EmptyLabel", !occupied);
    if (occupied) LoadSlotInfo(i);
  }
}

// Fills an occupied slot's panel straight from the preferences, with a default for each missing
// entry. Parts the scene does not have are skipped one by one.
void MainMenuManager::LoadSlotInfo(int pos) {
  SceneObject* panel = objSlot[static_cast<std::size_t>(std::clamp(pos, 0, 2))];
  if (!panel) return;
  const std::string prefix = keys::SlotPrefix(pos);
  const int characterClass = SecurePrefs::GetInt(keys::SlotKey(prefix, keys::slot::kSelectCharacter), 1);
  const int weapon = SecurePrefs::GetInt(keys::SlotKey(prefix, keys::slot::kWeapon), kDefaultWeapon);
  const int shield = SecurePrefs::GetInt(keys::SlotKey(prefix, keys::slot::kShield), kDefaultShield);
  // Gold is stored as a 64-bit value, unlike the counts beside it, and InitSlotInfo writes it with
  // SetLong to match. The two types must change together.
  const std::int64_t gold = SecurePrefs::GetLong(keys::SlotKey(prefix, keys::slot::kGold), 0);
  const int gem = SecurePrefs::GetInt(keys::SlotKey(prefix, keys::slot::kGem), 0);
  const int key = SecurePrefs::GetInt(keys::SlotKey(prefix, keys::slot::kKey), 0);
  const int rebirth = SecurePrefs::GetInt(keys::SlotKey(prefix, keys::slot::kRebirthCount), 0);
  const std::string artifact =
      SecurePrefs::GetString(keys::SlotKey(prefix, keys::slot::kArtifact), keys::kDefaultArtifacts);

  // Class 1 is the Knight and 2 the Sorceress; another number is drawn as 2, with a warning.
  const bool knight = characterClass == 1;
  if (characterClass != 1 && characterClass != 2)
    log::Warning("slot " + std::to_string(pos) + " holds the unknown class " +
                 std::to_string(characterClass) + "; it is shown as a Sorceress");
  if (PictureWidget* tex = PictureAt(panel, "Character/Texture"))
    tex->SetPicture(knight ? "texture/character/Knight M_1" : "texture/character/Sorcerer_1");
  if (Label* cls = LabelAt(panel, "Character/ClassLabel")) cls->SetKey(knight ? "Knight" : "Sorceress");

  auto itemPicture = [&](std::string_view path, int id) {
    PictureWidget* pic = PictureAt(panel, path);
    if (!pic) return;
    const auto row =
        std::find_if(itemArray.begin(), itemArray.end(), [id](const ITEM& i) { return i.id == id; });
    // The picture is cleared for an unknown id, since the widget would otherwise keep the item it
    // showed before.
    if (row == itemArray.end()) {
      log::Warning("slot " + std::to_string(pos) + " wears the item " + std::to_string(id) +
                   ", which the item table does not have");
      pic->SetPicture("");
      return;
    }
    // A row whose picture file is missing also gives an empty picture, so the widget is not handed
    // a path that cannot be loaded.
    pic->SetPicture(GetEngine().GetResources().Exists(row->itemTexturePath) ? row->itemTexturePath
                                                                            : std::string());
  };
  itemPicture("Character/Texture/weapon/Texture", weapon);
  itemPicture("Character/Texture/shield/Texture", shield);

  // The text holds one character per artifact, and '1' marks a found one, so "0110" counts as 2.
  // The label then shows that number, a slash and kArtifactCount.
  const auto found = std::count(artifact.begin(), artifact.end(), '1');
  auto data = [&](std::string_view name, const std::string& text) {
    if (Label* l = LabelAt(panel, std::string("Info/") + std::string(name) + "/Data")) l->SetText(text);
  };
  data("Gold", std::to_string(gold));
  data("Gem", std::to_string(gem));
  data("Key", std::to_string(key));
  data("Rebirth", std::to_string(rebirth));
  data("Artifact", std::to_string(found) + "/" + std::to_string(keys::kArtifactCount));
}

// The common way in for a slot, from buttons and keys. posSlot is set before anything else,
// because the class choice, the deletion and the start of the game all write under it. An occupied
// slot leads to its play and delete menu, an empty one to the class choice.
void MainMenuManager::SelectedSlot(int slot) {
  if (slot < 0 || slot >= keys::kSlotCount || loading_) return;
  CountAction();
  posSlot = slot;
  UpdateHighscore();
  if (stateSlot[static_cast<std::size_t>(slot)] == keys::kGameStateContinue)
    ActiveSlotCharacterMenu();
  else
    ActiveSelectCharacter();
}

void MainMenuManager::ActiveSelectCharacter() {
  if (Shown(objPrologue)) return;
  posCharacter = 0;
  HighlightClass();
  SetShown(objCharacterPanel, true);
}

// Stores the class at once, before a stage is picked. Backing out of the map leaves the class
// stored, but the slot's state is unchanged, so the menu goes on showing it as empty.
void MainMenuManager::SelectClass(int characterClass) {
  CountAction();
  SecurePrefs::SetInt(keys::SlotKey(posSlot, keys::slot::kSelectCharacter), characterClass);
  CloseSelectCharacter();
  ActiveSelectMap();
}

void MainMenuManager::CloseSelectCharacter() { SetShown(objCharacterPanel, false); }

void MainMenuManager::ActiveSlotCharacterMenu() {
  PlaySound(kSelectSound);
  // The menu opens on the play entry, whatever was selected last time, so Confirm pressed twice on
  // an occupied slot leads to the map and not to a deletion.
  SetShown(objPlayMenu, true);
  SetShown(objDeleteMenu, false);
  SetShown(objSlotMenuPanel, true);
}

void MainMenuManager::CancelSlotCharacterMenu() {
  SetShown(objSlotMenuPanel, false);
  PlaySound(kBackSound);
}

void MainMenuManager::ActiveDeleteConfirm() {
  HighlightChoice(objDialogNew, false);
  SetShown(objDialogNew, true);
}

void MainMenuManager::CancelNewGame() { SetShown(objDialogNew, false); }

// Empties the chosen slot; the order of the steps matters. The new state is saved first,
// LoadGameState then refreshes stateSlot from it, and UpdateCharacterSlot draws from that cache.
// Redrawing before the reload would show the deleted character again.
void MainMenuManager::DeleteCharacter() {
  CountAction();
  PlaySound(kSelectSound);
  SetShown(objDialogNew, false);
  SetShown(objSlotMenuPanel, false);
  gameState = keys::kGameStateNew;
  SaveGameState();
  LoadGameState();
  InitSlotInfo(posSlot);
  UpdateCharacterSlot();
  const std::string prefix = keys::SlotPrefix(posSlot);
  // The retry and boss counters are kept per stage and are not part of InitSlotInfo, so they are
  // cleared here.
  for (int i = 0; i < keys::kStageCount; ++i) {
    SecurePrefs::SetInt(keys::RetryCountKey(prefix, i), 0);
    SecurePrefs::SetInt(keys::CallBossKey(prefix, i), 0);
  }
}

// Puts the slot's stored progress back to its starting values and blanks its labels. The class is
// left alone, since SelectClass writes it for the next character.
void MainMenuManager::InitSlotInfo(int pos) {
  const std::string prefix = keys::SlotPrefix(pos);
  for (std::string_view name : {keys::slot::kWeapon, keys::slot::kShield, keys::slot::kGem, keys::slot::kKey,
                                keys::slot::kRebirthCount, keys::slot::kDeathCount, keys::slot::kKillTotal})
    SecurePrefs::SetInt(keys::SlotKey(prefix, name), 0);
  SecurePrefs::SetLong(keys::SlotKey(prefix, keys::slot::kGold), 0);
  SecurePrefs::SetString(keys::SlotKey(prefix, keys::slot::kStateStage), keys::kDefaultStateStage);
  for (int i = 0; i < keys::kStageCount; ++i) SecurePrefs::SetInt(keys::StageHighscoreKey(prefix, i), 0);
  SecurePrefs::SetString(keys::SlotKey(prefix, keys::slot::kArtifact), keys::kDefaultArtifacts);
  for (std::string_view level : keys::slot::kArtifactLevels)
    SecurePrefs::SetInt(keys::SlotKey(prefix, level), 0);
  for (std::string_view worn : keys::slot::kCharArtifacts)
    SecurePrefs::SetInt(keys::SlotKey(prefix, worn), 0);
  SceneObject* panel = objSlot[static_cast<std::size_t>(std::clamp(pos, 0, 2))];
  for (const char* name : {"Gold", "Gem", "Key", "Artifact", "Rebirth"})
    if (Label* l = LabelAt(panel, std::string("Info/") + name + "/Data")) l->SetText("");
  if (Label* cls = LabelAt(panel, "Character/ClassLabel")) {
    // LoadSlotInfo gave this label a text-table key, so the key is cleared as well as the text.
    cls->SetKey("");
    cls->SetText("");
  }
}

void MainMenuManager::CancelSlot() {
  SetShown(objSlotPanel, false);
  SetShown(objMenu, true);
  PlaySound(kBackSound);
  if (AdManager* ads = AdManager::Instance()) ads->CloseBannerAd();
}

void MainMenuManager::RunNewGame() { ActiveSelectMap(); }

// Leaves the play scene what it has to know: the slot, the stage text and the stage number,
// written before the load starts. ContinueGame differs in the state it saves. posSlot, stateStage
// and posStage must be set by then, and a call during a running load is ignored.
void MainMenuManager::NewGame() {
  if (loading_) return;
  gameState = keys::kGameStateNew;
  SaveGameState();
  SecurePrefs::SetInt(keys::kSlotPos, posSlot);
  SecurePrefs::SetString(keys::kGlobalStateStage, stateStage);
  SecurePrefs::SetInt(keys::kStagePos, posStage);
  StartRoutine(StartLoad());
}

void MainMenuManager::ContinueGame() {
  if (loading_) return;
  gameState = keys::kGameStateContinue;
  SaveGameState();
  SecurePrefs::SetInt(keys::kSlotPos, posSlot);
  SecurePrefs::SetString(keys::kGlobalStateStage, stateStage);
  SecurePrefs::SetInt(keys::kStagePos, posStage);
  StartRoutine(StartLoad());
}

// Waits for the background load one frame at a time, so the menu keeps drawing and its background
// keeps moving meanwhile.
Routine MainMenuManager::StartLoad() {
  OnLoadingProgress();
  loading_ = GetEngine().Scenes().LoadInBackground("MainScene");
  while (!loading_->done && !loading_->failed) co_await NextFrame();
  OffLoadingProgress();
  // After a failure loading_ is released and the menu can be used again. After a success it stays
  // set, so no key or button can start anything while the play scene takes over.
  if (loading_->failed) {
    log::Warning("the play scene cannot be loaded: " + loading_->error);
    loading_.reset();
  }
}

void MainMenuManager::OnLoadingProgress() { SetShown(objProgressPanel, true); }
void MainMenuManager::OffLoadingProgress() { SetShown(objProgressPanel, false); }

void MainMenuManager::ClickCredit() {
  if (!CanUseMenu()) return;
  CountAction();
  PlaySound(kSelectSound);
  SetShown(objCredit, true);
  SetShown(objMenu, false);
}

void MainMenuManager::CloseCredit() {
  SetShown(objCredit, false);
  SetShown(objMenu, true);
  PlaySound(kBackSound);
}

// Closes the credits without the sound that CloseCredit plays. A click while they are not shown
// must change nothing, hence the test; otherwise it would bring the main menu up over another
// panel.
void MainMenuManager::OnClick() {
  if (!Shown(objCredit)) return;
  SetShown(objCredit, false);
  SetShown(objMenu, true);
}

// Yes is highlighted on opening, so Escape on the bare menu followed by Confirm leaves the game.
void MainMenuManager::ClickExit() {
  HighlightChoice(objDialogExit, true);
  SetShown(objDialogExit, true);
}

void MainMenuManager::AcceptExit() { Quit(); }
void MainMenuManager::CancelExit() { SetShown(objDialogExit, false); }
void MainMenuManager::Quit() { GetEngine().App().Quit(); }

void MainMenuManager::ClickShare() {
  if (!CanUseMenu()) return;
  CountAction();
  TextTable& texts = TextTable::Instance();
  const std::string title = texts.Get("ShareTitle");
  const std::string text = texts.Get("ShareMent") + " " + settings::kStoreUrl;
  // The player is told when the text was copied or the sharing did not work. Another outcome falls
  // through the switch without a message.
  switch (ShareService::Open(title, title, text)) {
    case ShareOutcome::Copied:
      DisplayMessage(texts.Get("UI_ShareCopied"));
      break;
    case ShareOutcome::Failed:
    case ShareOutcome::Unavailable:
      DisplayMessage(texts.Get("UI_ShareFailed"));
      break;
  }
}

void MainMenuManager::OpenCommunityPage() { GetEngine().App().OpenAddress(settings::kCommunityUrl); }

void MainMenuManager::MoreGames() {
  if (!CanUseMenu()) return;
  GetEngine().App().OpenAddress(settings::kMoreGamesUrl);
}

void MainMenuManager::DisplayMessage(std::string_view text) {
  if (!labelMessage) return;
  labelMessage->SetKey("");
  labelMessage->SetText(text);
  PutFont(labelMessage, pickupFont);
  labelMessage->Object().SetActive(true);
  // The pending hide is dropped first, so a new message gets its full time. With messages at 0 and
  // 1.0 seconds, the second stays until 2.5; without this line the first timer would hide it at
  // 1.5.
  CancelCall("HideMessage");
  CallLater("HideMessage", kMessageSeconds);
}

void MainMenuManager::HideMessage() {
  if (labelMessage) labelMessage->Object().SetActive(false);
}

// Like DisplayMessage, but for a label with its own fixed text. Each label needs its own hide
// operation, because the name is also what CancelCall goes by: with a shared one, a second notice
// would cancel the hiding of the first.
void MainMenuManager::ShowNotice(Label* label, std::string_view hideOperation) {
  if (!label) return;
  label->Object().SetActive(true);
  CancelCall(hideOperation);
  CallLater(hideOperation, kMessageSeconds);
}

void MainMenuManager::ShowTamperNotice() {
  // The handler may fire repeatedly; the flag keeps it to one warning and one pending Quit.
  if (tamperNoticeShown_) return;
  tamperNoticeShown_ = true;
  log::Warning("the menu's best score was changed outside the game; the game will close");
  if (labelErrorCheat) labelErrorCheat->Object().SetActive(true);
  // The menu is passed as a parameter and not captured. A coroutine copies its parameters into its
  // own frame, while captures live in the lambda object, a temporary that is gone before the wait
  // ends. The one-second wait gives the player time to read the notice.
  StartRoutine([](MainMenuManager* self) -> Routine {
    co_await WaitRealSeconds(1.0);
    self->Quit();
  }(this));
}

}  // namespace pellmoor
