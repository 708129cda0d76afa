/*
 * Holds the player's options as 0 or 1 in plain fields, paints the options window from them and
 * passes changes on to the running scene. Creation loads the fields, and the start step adds full
 * screen, reduced motion and the key bindings. A click on an option sets its field, repaints
 * through UpdateOption, tells the sound or game manager where one has to act, and ends with the
 * click sound. Rebinding a key spans several frames: StartRebind arms rebinding_, OnFrame watches
 * for a key, and FinishRebind stores it, cancels or goes on waiting. Panel parts are looked up by
 * path, and missing ones are skipped.
 */
#include "frontend/OptionManager.h"

#include <array>

#include "core/LanguageRule.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "frontend/MainMenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Props.h"
#include "platform/engine/Registry.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/Widget.h"
#include "play/GameManager.h"
#include "play/PlayWindows.h"
#include "progression/AdManager.h"

namespace pellmoor {

namespace keys = prefkeys;

OptionManager* OptionManager::instance_ = nullptr;

namespace {
constexpr const char* kClickSound = "sfx_se_ui_shop_tab_touch_01";
// The rows the cursor walks, by posOption.
constexpr std::array<const char*, 4> kRowLabels = {"labelMusic", "labelSound", "labelWeather",
                                                   "labelVibrate"};
// Indexed by the value of PlayAction, as ShowKeys casts the index straight to it, so the order
// here must follow that enum.
constexpr std::array<const char*, kPlayActionCount> kKeyRows = {"KeyAttack", "KeySkill", "KeyHPPotion",
                                                                "KeyManaPotion", "KeySpecial"};
// Each language in its own words, for the language row.
constexpr std::array<std::string_view, TextTable::kLanguageCount> kOwnNames = {
    "English", "Deutsch", "Português", "Español",  "Italiano",   "Русский",
    "한국어",  "日本語",  "简体中文",  "繁體中文", "Tiếng Việt", "Türkçe"};

// Runs parallel to kOwnNames: ShowLanguage takes the name and the font with one index from
// TextTable. Index 6 gives the Korean name and "cjk-kr", so a new or moved language has to change
// both arrays alike.
constexpr std::array<std::string_view, TextTable::kLanguageCount> kOwnFonts = {
    "latin",  "latin",  "latin",  "latin",  "latin", "latin",
    "cjk-kr", "cjk-jp", "cjk-sc", "cjk-tc", "latin", "latin"};

void Shown(SceneObject* root, const char* path, bool shown) {
  if (!root) return;
  if (SceneObject* o = root->FindChild(path)) o->SetActive(shown);
}

SoundManager* Sound() { return SoundManager::Instance(); }
}  // namespace

// Only operations without an argument are listed. StartRebind is therefore reached through its
// five wrappers, while ChangeMenu and ChangeOption are called from code.
void OptionManager::Describe(TypeBuilder<OptionManager>& b) {
  b.Op("LoadOption", &OptionManager::LoadOption)
      .Op("SaveOption", &OptionManager::SaveOption)
      .Op("OpenOption", &OptionManager::OpenOption)
      .Op("CloseOption", &OptionManager::CloseOption)
      .Op("ClickClose", &OptionManager::ClickClose)
      .Op("UpdateOption", &OptionManager::UpdateOption)
      .Op("OnBGM", &OptionManager::OnBGM)
      .Op("OffBGM", &OptionManager::OffBGM)
      .Op("OnSFX", &OptionManager::OnSFX)
      .Op("OffSFX", &OptionManager::OffSFX)
      .Op("OnWeather", &OptionManager::OnWeather)
      .Op("OffWeather", &OptionManager::OffWeather)
      .Op("OnVibrate", &OptionManager::OnVibrate)
      .Op("OffVibrate", &OptionManager::OffVibrate)
      .Op("TypeOne", &OptionManager::TypeOne)
      .Op("TypeTwo", &OptionManager::TypeTwo)
      .Op("UpMenu", &OptionManager::UpMenu)
      .Op("DownMenu", &OptionManager::DownMenu)
      .Op("OnFullscreen", &OptionManager::OnFullscreen)
      .Op("OffFullscreen", &OptionManager::OffFullscreen)
      .Op("OnReducedMotion", &OptionManager::OnReducedMotion)
      .Op("OffReducedMotion", &OptionManager::OffReducedMotion)
      .Op("NextLanguage", &OptionManager::NextLanguage)
      .Op("PrevLanguage", &OptionManager::PrevLanguage)
      .Op("RebindAttack", &OptionManager::RebindAttack)
      .Op("RebindSkill", &OptionManager::RebindSkill)
      .Op("RebindHPPotion", &OptionManager::RebindHPPotion)
      .Op("RebindManaPotion", &OptionManager::RebindManaPotion)
      .Op("RebindSpecial", &OptionManager::RebindSpecial)
      .Op("ResetKeys", &OptionManager::ResetKeys);
}

OptionManager::~OptionManager() {
  // Another manager may have put itself into instance_ by now; the test keeps this one from
  // clearing the newcomer's pointer.
  if (instance_ == this) instance_ = nullptr;
  Uninstall(this);
}

void OptionManager::Configure(const Props& props) {
  CheckPropertyKeys(props, {"objOptionPanel", "objHideWhileOpen"});
  // A property that is not given leaves the pointer null, which is why the panel is tested before
  // each use.
  if (props.Has("objOptionPanel")) objOptionPanel = props.Object("objOptionPanel");
  if (props.Has("objHideWhileOpen")) objHideWhileOpen = props.Object("objHideWhileOpen");
}

void OptionManager::OnCreate() {
  instance_ = this;
  Install(this);
  // Stored now, so that the controllers' start steps (music, weather, the button layout) read them.
  LoadOption();
}

void OptionManager::OnStart() {
  // Reduced motion and the key bindings have to be loaded before UpdateOption below, which paints
  // both.
  LoadReducedMotion();
  KeyBindings::Get().Load();
  // This computer's full-screen setting: on asks for full screen; off leaves the window as it started.
  if (ReadOnOffOption(keys::kDeviceFullscreen, 0) == 1 && !GetEngine().App().Fullscreen())
    GetEngine().App().SetFullscreen(true);
  // Read back after the request above, so that OnFrame does not take the start-up switch for a
  // change made by F11.
  shownFullscreen_ = GetEngine().App().Fullscreen();
  UpdateOption();
  ChangeMenu(posOption);
  // In the menu the options come with the banner; the play scene's pause has shown it already.
  if (!GameManager::Instance())
    if (AdManager* ads = AdManager::Existing()) ads->ShowBannerAd();
}

void OptionManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
  Uninstall(this);
}

void OptionManager::OnFrame(float) {
  // F11 flips full screen behind the window's back: follow it, and remember it.
  const bool fullscreen = GetEngine().App().Fullscreen();
  // The window's buttons update shownFullscreen_ themselves, so a difference here means that the
  // screen changed by another way.
  if (fullscreen != shownFullscreen_) {
    shownFullscreen_ = fullscreen;
    SecurePrefs::SetInt(keys::kDeviceFullscreen, fullscreen ? 1 : 0);
    UpdateOption();
  }
  if (!rebinding_) return;
  const Input& input = GetEngine().GetInput();
  // The scan follows the order of Key, so of several keys down in one frame the lowest value is
  // taken. It must stop at the first: FinishRebind reads rebinding_, which that call may have
  // emptied.
  for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i) {
    const auto k = static_cast<Key>(i);
    if (input.KeyDown(k)) return FinishRebind(k);
  }
}

// Every field hands in its own current value, which is the header's 1 on the first load.
void OptionManager::LoadOption() {
  optionBGM = ReadOnOffOption(keys::kOptionBGM, optionBGM);
  optionSFX = ReadOnOffOption(keys::kOptionSFX, optionSFX);
  optionWeather = ReadOnOffOption(keys::kOptionWeather, optionWeather);
  optionButton = ReadOnOffOption(keys::kOptionButton, optionButton);
  optionVibrate = ReadOnOffOption(keys::kOptionVibrate, optionVibrate);
}

void OptionManager::SaveOption() {
  SecurePrefs::SetInt(keys::kOptionBGM, optionBGM);
  SecurePrefs::SetInt(keys::kOptionSFX, optionSFX);
  SecurePrefs::SetInt(keys::kOptionWeather, optionWeather);
  SecurePrefs::SetInt(keys::kOptionButton, optionButton);
  SecurePrefs::SetInt(keys::kOptionVibrate, optionVibrate);
}

void OptionManager::OpenOption() {
  if (objOptionPanel) objOptionPanel->SetActive(true);
  if (objHideWhileOpen) objHideWhileOpen->SetActive(false);
  shownFullscreen_ = GetEngine().App().Fullscreen();
  UpdateOption();
  // posOption outlives the window, so the cursor comes back on the row where it was left.
  ChangeMenu(posOption);
}

void OptionManager::CloseOption() {
  // Drops a rebind that is still waiting. Left armed, it would keep WaitingForKey true and let a
  // key pressed after closing become the new binding.
  rebinding_.reset();
  if (objOptionPanel) objOptionPanel->SetActive(false);
  if (objHideWhileOpen) objHideWhileOpen->SetActive(true);
  SaveOption();
}

bool OptionManager::IsOpend() const { return objOptionPanel && objOptionPanel->ActiveInScene(); }

void OptionManager::ClickClose() {
  // The play scene's windows give the controls back and play the closing sound.
  if (GameManager* gm = GameManager::Instance(); gm && gm->windows) return gm->windows->CloseOption();
  // Without a play scene the whole closing is done here: hide the panel and save, take the banner
  // away, then play the sound.
  CloseOption();
  if (AdManager* ads = AdManager::Existing()) ads->CloseBannerAd();
  if (SoundManager* s = Sound())
    s->Play_Effect_Sound("sfx_se_ui_menu_01", false, SoundManager::kEffectVolume);
}

// Gives null when the panel, the child or its Label is missing; the callers then skip that text.
Label* OptionManager::LabelOf(const char* path) const {
  if (!objOptionPanel) return nullptr;
  SceneObject* o = objOptionPanel->FindChild(path);
  return o ? o->Get<Label>() : nullptr;
}

// Lights one button of a pair and dims the other from a single flag. With optionBGM at 0,
// "BGMOnButton" gets OffColor and "BGMOffButton" gets OnColor.
void OptionManager::Pair(const char* on, const char* off, bool isOn) {
  if (!objOptionPanel) return;
  auto paint = [&](const char* button, Color c) {
    if (SceneObject* bg = objOptionPanel->FindChild(std::string(button) + "/Background"))
      if (auto* s = bg->Get<Sprite>()) s->SetColor(c);
  };
  paint(on, isOn ? OnColor : OffColor);
  paint(off, isOn ? OffColor : OnColor);
}

void OptionManager::UpdateOption() {
  Pair("BGMOnButton", "BGMOffButton", optionBGM == 1);
  Pair("SFXOnButton", "SFXOffButton", optionSFX == 1);
  Pair("WeatherOnButton", "WeatherOffButton", optionWeather == 1);
  Pair("VibrateOnButton", "VibrateOffButton", optionVibrate == 1);
  Pair("TypeOneButton", "TypeTwoButton", optionButton == 1);
  // Asks the window itself and not the stored setting, so the pair shows the state the screen is
  // really in.
  Pair("FullscreenOnButton", "FullscreenOffButton", GetEngine().App().Fullscreen());
  Pair("MotionOnButton", "MotionOffButton", ReducedMotion());
  ShowLanguage();
  ShowKeys();
}

void OptionManager::Click() {
  if (SoundManager* s = Sound()) s->Play_Effect_Sound(kClickSound, false, SoundManager::kEffectVolume);
}

void OptionManager::OnBGM() {
  optionBGM = 1;
  UpdateOption();
  if (SoundManager* s = Sound()) s->OnBGM();
  Click();
}

void OptionManager::OffBGM() {
  optionBGM = 0;
  UpdateOption();
  if (SoundManager* s = Sound()) s->OffBGM();
  Click();
}

void OptionManager::OnSFX() {
  optionSFX = 1;
  UpdateOption();
  // Effects are switched on before the click is requested; the other way round the request would
  // come while they are still off.
  if (SoundManager* s = Sound()) s->OnSFX();
  Click();
}

void OptionManager::OffSFX() {
  optionSFX = 0;
  UpdateOption();
  if (SoundManager* s = Sound()) s->OffSFX();
  Click();
}

void OptionManager::OnWeather() {
  optionWeather = 1;
  UpdateOption();
  if (GameManager* gm = GameManager::Instance()) gm->OnWeather();
  Click();
}

void OptionManager::OffWeather() {
  optionWeather = 0;
  UpdateOption();
  if (GameManager* gm = GameManager::Instance()) gm->OffWeather();
  Click();
}

void OptionManager::OnVibrate() {
  optionVibrate = 1;
  UpdateOption();
  Click();
}

void OptionManager::OffVibrate() {
  optionVibrate = 0;
  UpdateOption();
  // Switching off also tells the running game to cancel, whereas switching on only sets the field.
  if (GameManager* gm = GameManager::Instance()) gm->CancelVibration();
  Click();
}

void OptionManager::TypeOne() {
  // The layout shares the 0 and 1 storage of the on/off options: 1 is type one, 0 is type two.
  optionButton = 1;
  UpdateOption();
  if (GameManager* gm = GameManager::Instance()) gm->TypeOne();
  Click();
}

void OptionManager::TypeTwo() {
  optionButton = 0;
  UpdateOption();
  if (GameManager* gm = GameManager::Instance()) gm->TypeTwo();
  Click();
}

void OptionManager::UpMenu() {
  if (posOption > 0) ChangeMenu(posOption - 1);
}

void OptionManager::DownMenu() {
  // The cursor stops at the last row, index 3 of the four, and does not wrap to the top.
  if (posOption < static_cast<int>(kRowLabels.size()) - 1) ChangeMenu(posOption + 1);
}

// The marked row is the one whose "Texture" child shows; all others are hidden in the same pass. A
// position outside the rows is ignored and leaves the cursor alone.
void OptionManager::ChangeMenu(int pos) {
  if (pos < 0 || pos >= static_cast<int>(kRowLabels.size())) return;
  posOption = pos;
  for (std::size_t i = 0; i < kRowLabels.size(); ++i)
    Shown(objOptionPanel, (std::string(kRowLabels[i]) + "/Texture").c_str(), static_cast<int>(i) == pos);
}

void OptionManager::ChangeOption(int type) {
  const bool on = type == 0;
  // The case numbers are places in kRowLabels and must be kept in step with it. Row 2 with type 1,
  // for example, ends in OffWeather.
  switch (posOption) {
    case 0:
      return on ? OnBGM() : OffBGM();
    case 1:
      return on ? OnSFX() : OffSFX();
    case 2:
      return on ? OnWeather() : OffWeather();
    case 3:
      return on ? OnVibrate() : OffVibrate();
    default:
      return;
  }
}

// ---------------------------------------------------------------------------------------------------
// This computer's settings

void OptionManager::OnFullscreen() {
  GetEngine().App().SetFullscreen(true);
  // Stores what the player asked for, while the next line notes what the window reports. That
  // keeps OnFrame from seeing a difference and writing the setting again.
  SecurePrefs::SetInt(keys::kDeviceFullscreen, 1);
  shownFullscreen_ = GetEngine().App().Fullscreen();
  UpdateOption();
  Click();
}

void OptionManager::OffFullscreen() {
  GetEngine().App().SetFullscreen(false);
  SecurePrefs::SetInt(keys::kDeviceFullscreen, 0);
  shownFullscreen_ = GetEngine().App().Fullscreen();
  UpdateOption();
  Click();
}

void OptionManager::OnReducedMotion() {
  SetReducedMotion(true);
  UpdateOption();
  Click();
}

void OptionManager::OffReducedMotion() {
  SetReducedMotion(false);
  UpdateOption();
  Click();
}

namespace {
// 0 for "System", 1..12 for the languages.
int SettingIndex(std::string_view setting) {
  // "System" is not in the language table and gives a negative index, so it becomes 0, as does any
  // unknown name.
  const int i = TextTable::LanguageIndex(setting);
  return i < 0 ? 0 : i + 1;
}
// The reverse of SettingIndex: 1 gives the first language of the table. The index must stay below
// kSettingCount.
std::string SettingAt(int index) {
  if (index <= 0) return std::string(keys::kLanguageSystem);
  return std::string(TextTable::kLanguages[static_cast<std::size_t>(index - 1)]);
}
// The twelve languages and "System" make 13 settings.
constexpr int kSettingCount = static_cast<int>(TextTable::kLanguageCount) + 1;
}  // namespace

void OptionManager::NextLanguage() {
  // Wraps at the end: from the last language, 12, the step gives 13 % 13 = 0, which is "System".
  SetLanguageSetting(SettingAt((SettingIndex(StoredLanguageSetting()) + 1) % kSettingCount));
  Click();
}

void OptionManager::PrevLanguage() {
  // Adding 12 instead of taking 1 away keeps the left side of % from going negative: "System", 0,
  // gives 12 % 13 = 12, the last language.
  SetLanguageSetting(SettingAt((SettingIndex(StoredLanguageSetting()) + kSettingCount - 1) % kSettingCount));
  Click();
}

void OptionManager::SetLanguageSetting(std::string_view setting) {
  // Unknown names are turned away before the store, so the old setting and the shown language stay
  // as they were.
  if (setting != keys::kLanguageSystem && TextTable::LanguageIndex(setting) < 0) {
    log::Warning("not a language of the game: " + std::string(setting.substr(0, 40)));
    return;
  }
  SecurePrefs::SetString(keys::kDeviceLanguage, setting);
  if (GetEngine().App().LanguageFromCommandLine())
    log::Info("the language setting is kept; --language decides for this run");
  ApplyLanguage();
  // Comes after the scene's own language change, so the name and font that ShowLanguage sets on
  // its row are the last ones written.
  UpdateOption();
}

// The menu is asked first, and the play scene only when there is no menu.
void OptionManager::ApplyLanguage() {
  if (MainMenuManager* menu = MainMenuManager::Instance()) return menu->SetLanguage();
  if (GameManager* gm = GameManager::Instance()) gm->SetLanguage();
}

void OptionManager::ShowLanguage() {
  Label* value = LabelOf("LanguageValue");
  if (!value) return;
  const std::string setting = StoredLanguageSetting();
  if (setting == keys::kLanguageSystem) {
    value->SetKey("Option_LanguageSystem");
  } else {
    // The table key is taken off before plain text goes in, since a language's own name does not
    // come from the text table.
    value->SetKey({});
    const auto i = static_cast<std::size_t>(TextTable::LanguageIndex(setting));
    value->SetText(kOwnNames[i]);
    // Each name in a font of its own script.
    PutFont(value, kOwnFonts[i]);
  }
}

// Redraws all rows and not just the changed one, because a swap alters two keys at once. The row
// that waits shows the prompt in place of its key.
void OptionManager::ShowKeys() {
  const KeyBindings& b = KeyBindings::Get();
  for (std::size_t i = 0; i < kPlayActionCount; ++i) {
    Label* value = LabelOf((std::string(kKeyRows[i]) + "/Label").c_str());
    if (!value) continue;
    if (rebinding_ && static_cast<std::size_t>(*rebinding_) == i) {
      value->SetKey("Option_PressKey");
    } else {
      value->SetKey({});
      value->SetText(b.Shown(static_cast<PlayAction>(i)));
    }
  }
}

void OptionManager::StartRebind(PlayAction a) {
  // Pressing another key button while one waits simply moves the wait to the new action.
  rebinding_ = a;
  if (Label* hint = LabelOf("KeyHint")) hint->SetKey("Option_KeyHint");
  ShowKeys();
  Click();
}

// Must be called only while rebinding_ holds an action, as OnFrame makes sure. Escape and an
// accepted key end the wait; a reserved key does not.
void OptionManager::FinishRebind(Key k) {
  const PlayAction a = *rebinding_;
  // Tested before Rebind, so Escape cancels and can never become a binding here.
  if (k == Key::Escape) {
    rebinding_.reset();
    ShowKeys();
    return;
  }
  const KeyBindings::Rebound r = KeyBindings::Get().Rebind(a, k);
  Label* hint = LabelOf("KeyHint");
  if (r == KeyBindings::Rebound::Reserved) {
    // Still waiting: the player may press another key.
    if (hint) hint->SetKey("Option_KeyReserved");
    return;
  }
  // Cleared before ShowKeys, or the row would go on showing the prompt instead of its new key.
  rebinding_.reset();
  if (hint) hint->SetKey(r == KeyBindings::Rebound::Swapped ? "Option_KeySwapped" : "Option_KeyHint");
  if (GameManager* gm = GameManager::Instance()) gm->ShowKeyCaps();
  ShowKeys();
  Click();
}

void OptionManager::ResetKeys() {
  // A reset also ends a waiting rebind, so the next key pressed does not alter the defaults just
  // restored.
  rebinding_.reset();
  KeyBindings::Get().ResetToDefaults();
  if (GameManager* gm = GameManager::Instance()) gm->ShowKeyCaps();
  if (Label* hint = LabelOf("KeyHint")) hint->SetKey("Option_KeyHint");
  ShowKeys();
  Click();
}

}  // namespace pellmoor
