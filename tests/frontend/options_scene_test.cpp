// The options window in both scenes, driven as a player drives it: taps on its buttons, the Escape key,
// key presses for the play controls. Each option changes what it governs, closing saves, and the stored
// values come back in the next scene.
#include <gtest/gtest.h>

#include <map>

#include "MenuSceneFixture.h"
#include "core/KeyBindings.h"
#include "core/PlayerOptions.h"
#include "core/SoundManager.h"
#include "frontend/OptionManager.h"
#include "platform/sdl/Fonts.h"
#include "platform/ui/Sprite.h"
#include "play/Feedback.h"
#include "play/GameSceneFixture.h"

namespace pellmoor::testing {
namespace {

// Exercises the options window twice over, first in the menu scene and then from the pause window
// of a running game. Each part has a fixture that finds objects by path and turns a path into a
// touch pressed and released in separate frames. A change is followed to where it lands: the
// button colours, the audio back end or the scene objects, and the SecurePrefs entries. Several
// tests then load the scene again to see the stored value take hold. Key bindings and reduced
// motion live outside the scenes, so both fixtures put them back.
Color BackgroundOf(SceneObject& window, const std::string& button) {
  return window.FindChild(button + "/Background")->Get<Sprite>()->GetColor();
}

// Compares red, green and blue and leaves alpha out. The tolerance absorbs float rounding only:
// one 8-bit step, 1/255 or about 0.0039, still counts as a different colour.
bool Same(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

// --- The menu ----------------------------------------------------------------------------------------

class MenuOptionsTest : public MenuSceneFixture {
 protected:
  // The bindings are one shared object, so a key remapped by an earlier test would otherwise still
  // be in force here.
  void SetUp() override { KeyBindings::Get().ResetToDefaults(); }
  void TearDown() override {
    KeyBindings::Get().ResetToDefaults();
    SetReducedMotion(false);
  }
  // Looks the panel up on each call, so no reference to it is kept across a scene load.
  SceneObject& Window() { return Ui("OptionWindow/OptionPanel"); }
  // The on/off buttons draw through their "Background": a tap on what the button draws.
  void Tap(const std::string& path) {
    // This Tap hides the base one. Objects that carry a widget themselves go to the base; the rest
    // are tapped at the centre of the first widget among their children.
    if (Ui(path).Get<Widget>()) return MenuSceneFixture::Tap(path);
    const Widget* w = Ui(path).GetInChildren<Widget>();
    ASSERT_NE(w, nullptr) << path;
    ASSERT_TRUE(Ui(path).ActiveInScene()) << path << " is not shown";
    const Vec2 at = w->ScreenRect().center;
    // The frame between down and up lets the input see a press and then a release, instead of both
    // at once.
    engine().GetInput().TouchDown(0, at);
    Frames(1);
    engine().GetInput().TouchUp(0, at);
    Frames(1);
  }
  // Starts from the menu's own buttons, so an already open window has to be closed before this is
  // called again.
  void Open() {
    Tap("Menu/Option");
    ASSERT_TRUE(Shown("OptionWindow/OptionPanel"));
  }
  const NullAudio& Audio() const { return audio_; }
};

TEST_F(MenuOptionsTest, AFreshInstallationShowsEveryOptionOnAndTheCursorOnMusic) {
  Boot();
  Open();
  EXPECT_FALSE(Shown("Menu")) << "the menu's buttons wait behind the window";
  // Button names are built from the row's prefix: "BGM" checks BGMOnButton and BGMOffButton.
  for (const char* row : {"BGM", "SFX", "Weather", "Vibrate"}) {
    SCOPED_TRACE(row);
    EXPECT_TRUE(Same(BackgroundOf(Window(), std::string(row) + "OnButton"), OptionManager::OnColor));
    EXPECT_TRUE(Same(BackgroundOf(Window(), std::string(row) + "OffButton"), OptionManager::OffColor));
  }
  EXPECT_TRUE(Window().FindChild("labelMusic/Texture")->ActiveSelf());
  EXPECT_FALSE(Window().FindChild("labelSound/Texture")->ActiveSelf());
}

TEST_F(MenuOptionsTest, EachToggleRedrawsItsPairAndOnlyTheEffectsTurnedOnAreHeardClicking) {
  Boot();
  Open();
  const int clicks = audio_.onceCount;
  Tap("OptionWindow/OptionPanel/SFXOffButton");
  // OnColor marks the chosen button of a pair, not an option that is on: with effects off, it is
  // SFXOffButton that wears it.
  EXPECT_TRUE(Same(BackgroundOf(Window(), "SFXOffButton"), OptionManager::OnColor));
  EXPECT_EQ(audio_.effectVolume, 0.0f) << "turning effects off is silent";
  // The back end counts a one-shot even at volume 0, so silence has to be read from effectVolume
  // and not from this count.
  EXPECT_EQ(audio_.onceCount, clicks + 1) << "the click plays, muted, after the change";
  Tap("OptionWindow/OptionPanel/SFXOnButton");
  EXPECT_NEAR(audio_.effectVolume, SoundManager::kEffectVolume, 1e-5) << "turning them on is heard";
  // The music: muted at once, the track kept.
  const SoundId track = audio_.music;
  ASSERT_NE(track, 0u);
  Tap("OptionWindow/OptionPanel/BGMOffButton");
  EXPECT_EQ(audio_.musicVolume, 0.0f);
  EXPECT_EQ(audio_.music, track);
  Tap("OptionWindow/OptionPanel/BGMOnButton");
  EXPECT_NEAR(audio_.musicVolume, SoundManager::kMusicVolume, 1e-5);
}

TEST_F(MenuOptionsTest, EscapeSavesAsTheCloseButtonDoesAndTheNextSceneStartsWithTheStoredOptions) {
  Boot();
  // The passes choose opposite music values, 0 by Escape and 1 by the close button, so what the
  // first stored cannot pass for the second's save.
  for (const bool byEscape : {true, false}) {
    SCOPED_TRACE(byEscape ? "Escape" : "close button");
    Open();
    Tap(std::string("OptionWindow/OptionPanel/") + (byEscape ? "BGMOffButton" : "BGMOnButton"));
    Tap("OptionWindow/OptionPanel/WeatherOffButton");
    Tap("OptionWindow/OptionPanel/VibrateOffButton");
    Tap("OptionWindow/OptionPanel/TypeTwoButton");
    // Only the first pass can show this. By the second, weather is already stored as 0 from the
    // pass before, so byEscape switches the check off.
    EXPECT_FALSE(SecurePrefs::HasKey(prefkeys::kOptionWeather) &&
                 SecurePrefs::GetInt(prefkeys::kOptionWeather) == 0 && byEscape)
        << "nothing is stored before the window closes";
    if (byEscape)
      Press(Key::Escape);
    else
      Tap("OptionWindow/OptionPanel/CloseButton");
    EXPECT_FALSE(Shown("OptionWindow/OptionPanel"));
    EXPECT_TRUE(Shown("Menu"));
    EXPECT_FALSE(Shown("DialogExit")) << "Escape closed the window and nothing else";
    // The fallback of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kOptionBGM, -1), byEscape ? 0 : 1);
    // SFX is not tapped in this test, yet it has to be in the store as well.
    EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kOptionSFX, -1), 1);
    EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kOptionWeather, -1), 0);
    EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kOptionVibrate, -1), 0);
    // Layout two is stored as 0.
    EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kOptionButton, -1), 0);
  }
  // Music off, then a new menu: its music starts muted.
  Open();
  Tap("OptionWindow/OptionPanel/BGMOffButton");
  Press(Key::Escape);
  engine().Scenes().LoadNow("MenuScene");
  Frames(2);
  EXPECT_NE(audio_.music, 0u);
  EXPECT_EQ(audio_.musicVolume, 0.0f);
  EXPECT_EQ(OptionManager::Instance()->optionBGM, 0);
  // Still 0 from the loop above; the last visit to the window changed only the music.
  EXPECT_EQ(OptionManager::Instance()->optionWeather, 0);
}

TEST_F(MenuOptionsTest, StoredValuesOutsideOnAndOffGiveTheDefaultWithOneWarningEach) {
  // Written before Boot(), because the options are read as the scene starts. 7 lies above the
  // range and -1 below it.
  SecurePrefs::SetInt(prefkeys::kOptionSFX, 7);
  SecurePrefs::SetInt(prefkeys::kOptionButton, -1);
  SecurePrefs::SetInt(prefkeys::kOptionWeather, 0);
  Boot();
  const OptionManager& o = *OptionManager::Instance();
  EXPECT_EQ(o.optionSFX, 1);
  EXPECT_EQ(o.optionButton, 1);
  EXPECT_EQ(o.optionWeather, 0) << "a good value is kept";
  int warned = 0;
  // Each matching line adds 1, so a warning repeated on a second read would make this 2.
  for (const std::string& line : Logs()) warned += line.find("optionSFX is 7") != std::string::npos;
  EXPECT_EQ(warned, 1);
  EXPECT_TRUE(Logged("optionButton is -1"));
}

TEST_F(MenuOptionsTest, TheCursorWalksTheFourRowsAndSwitchesTheRowItIsOn) {
  Boot();
  Open();
  OptionManager& o = *OptionManager::Instance();
  // Calls the manager directly, without a key. Positions run from 0 for music to 3 for vibration
  // and stop at both ends.
  o.UpMenu();
  EXPECT_EQ(o.posOption, 0) << "not above music";
  o.DownMenu();
  o.DownMenu();
  EXPECT_EQ(o.posOption, 2);
  EXPECT_TRUE(Window().FindChild("labelWeather/Texture")->ActiveSelf());
  EXPECT_FALSE(Window().FindChild("labelMusic/Texture")->ActiveSelf());
  // The argument is the reverse of the stored value: 1 switches the row off and 0 switches it on.
  o.ChangeOption(1);
  EXPECT_EQ(o.optionWeather, 0);
  o.ChangeOption(0);
  EXPECT_EQ(o.optionWeather, 1);
  // From weather at 2, the first step reaches 3 and the second has nowhere to go.
  o.DownMenu();
  o.DownMenu();
  EXPECT_EQ(o.posOption, 3) << "not below vibration";
  o.ChangeOption(1);
  EXPECT_EQ(o.optionVibrate, 0);
}

TEST_F(MenuOptionsTest, FullScreenFollowsTheButtonsAndAChangeFromOutsideAndIsRemembered) {
  Boot();
  Open();
  Tap("OptionWindow/OptionPanel/FullscreenOnButton");
  EXPECT_TRUE(engine().App().Fullscreen());
  // Already stored while the window is still open; full screen does not wait for the close as
  // weather does.
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kDeviceFullscreen, -1), 1);
  EXPECT_TRUE(Same(BackgroundOf(Window(), "FullscreenOnButton"), OptionManager::OnColor));
  // F11 flips the window behind the window's back.
  engine().App().SetFullscreen(false);
  // The outside change is looked for after a frame has run, which gives the window its chance to
  // notice it.
  Frames(1);
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kDeviceFullscreen, -1), 0);
  EXPECT_TRUE(Same(BackgroundOf(Window(), "FullscreenOffButton"), OptionManager::OnColor));
  // Stored on: the next start asks for full screen.
  SecurePrefs::SetInt(prefkeys::kDeviceFullscreen, 1);
  // The application is windowed at this point, so full screen after the load can only come from
  // the stored 1.
  engine().Scenes().LoadNow("MenuScene");
  Frames(2);
  EXPECT_TRUE(engine().App().Fullscreen());
}

TEST_F(MenuOptionsTest, TheLanguageSettingStepsThroughSystemAndTheTwelveAndTheMenuFollowsAtOnce) {
  std::string error;
  // The font check further down looks up a registered font by name, so the game's fonts must be in
  // place before the scene uses them.
  ASSERT_TRUE(RegisterFonts(engine().GetResources(), GameFonts(), error)) << error;
  // Set before Boot(), and to something other than English, so that following the system can be
  // told from choosing English.
  engine().App().SetSystemLanguage("German");
  Boot();
  EXPECT_EQ(TextTable::Instance().Language(), "German");
  Open();
  EXPECT_EQ(Text("OptionWindow/OptionPanel/LanguageValue"),
            TextTable::Instance().Get("Option_LanguageSystem"));
  Tap("OptionWindow/OptionPanel/LanguageNextButton");  // System -> English
  EXPECT_EQ(TextTable::Instance().Language(), "English");
  EXPECT_EQ(SecurePrefs::GetString(prefkeys::kDeviceLanguage), "English");
  // Six steps on from English land on Korean.
  for (int i = 0; i < 6; ++i) Tap("OptionWindow/OptionPanel/LanguageNextButton");
  EXPECT_EQ(TextTable::Instance().Language(), "Korean");
  EXPECT_EQ(Text("OptionWindow/OptionPanel/LanguageValue"), "한국어");
  EXPECT_EQ(engine().GetResources().Font(Ui("OptionWindow/OptionPanel/labelMusic").Get<Label>()->Font()).name,
            "cjk-kr-bold")
      << "the labels take the language's font in their own weight";
  EXPECT_EQ(Text("OptionWindow/OptionPanel/labelMusic"), TextTable::Instance().Get("Option_Music", 6));
  Tap("OptionWindow/OptionPanel/LanguagePrevButton");
  Tap("OptionWindow/OptionPanel/LanguagePrevButton");
  EXPECT_EQ(TextTable::Instance().Language(), "Italian");
  // Italian is fourth after English, so four steps back reach English and the fifth reaches
  // System.
  for (int i = 0; i < 5; ++i) Tap("OptionWindow/OptionPanel/LanguagePrevButton");
  // The store holds the word System and not the language it resolved to, so a later change of
  // system language can still be followed.
  EXPECT_EQ(SecurePrefs::GetString(prefkeys::kDeviceLanguage), "System");
  EXPECT_EQ(TextTable::Instance().Language(), "German") << "System follows the system again";
  // System is the first setting and Turkish the last, so one step back from the first goes to the
  // end of the list.
  Tap("OptionWindow/OptionPanel/LanguagePrevButton");
  EXPECT_EQ(TextTable::Instance().Language(), "Turkish") << "it wraps around";
}

// --- The play scene ----------------------------------------------------------------------------------

class PlayOptionsTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    KeyBindings::Get().ResetToDefaults();
    Hand(0, 0);
  }
  void TearDown() override {
    // The rumble test's hook captures a local counter by reference, so it must be gone before
    // another test runs.
    Feedback::SetRumbleHook(nullptr);
    KeyBindings::Get().ResetToDefaults();
    SetReducedMotion(false);
  }
  void Tap(const std::string& path) {
    const Widget* w = Ui(path).Get<Widget>();
    // Falls back to a child's widget for buttons that draw through their "Background".
    if (!w) w = Ui(path).GetInChildren<Widget>();
    ASSERT_NE(w, nullptr) << path;
    ASSERT_TRUE(Ui(path).ActiveInScene()) << path << " is not shown";
    const Vec2 at = w->ScreenRect().center;
    engine().GetInput().TouchDown(0, at);
    Frames(1);
    engine().GetInput().TouchUp(0, at);
    Frames(1);
  }
  // From the pause window, as a player opens it.
  void OpenFromPause() {
    // Needs a game in play, since Escape is what brings up the pause window. That window stays up
    // after the options close, so tests tap ResumeButton before coming here again.
    Press(Key::Escape);
    ASSERT_TRUE(Ui("Pause").ActiveInScene());
    Tap("Pause/OptionsButton");
    ASSERT_TRUE(Ui("Option").ActiveInScene());
  }
  // Returns a copy, so positions taken before a layout swap or a new start stay valid for
  // comparison.
  Vec3 At(const char* button) { return Ui(std::string("MainUI/") + button).LocalPosition(); }
};

TEST_F(PlayOptionsTest, WeatherOffHidesTheSnowAndTheRainAtOnceAndOnBringsThemBack) {
  Start();
  PastTitle();
  for (const int weather : {1, 2}) {
    SCOPED_TRACE(weather);
    // The state is set by hand and then applied, which fixes the weather whatever the stage
    // rolled: 1 is rain and 2 is snow.
    Gm().weatherState = weather;
    Gm().OnWeather();
    SceneObject& shown = *Find("/Stage/WeatherPanel").FindChild(weather == 1 ? "Rainfall" : "Snowfall");
    ASSERT_TRUE(shown.ActiveSelf());
    OpenFromPause();
    Tap("Option/WeatherOffButton");
    EXPECT_FALSE(shown.ActiveSelf());
    if (weather == 1) {
      EXPECT_EQ(audio_.ambient, 0u) << "the rain is not heard either";
    }
    Tap("Option/WeatherOnButton");
    EXPECT_TRUE(shown.ActiveSelf());
    // Off once more before closing, because the value at the close is the one that is stored.
    Tap("Option/WeatherOffButton");
    Tap("Option/CloseButton");
    EXPECT_TRUE(Ui("MainUI").ActiveSelf()) << "the controls come back";
    Tap("Pause/ResumeButton");
    EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kOptionWeather, -1), 0);
    // A new stage with the option off rolls its weather but shows none.
    Start();
    PastTitle();
    // One roll could come up without weather and pass by luck; forty make that unlikely.
    for (int i = 0; i < 40; ++i) Gm().PickupMap();
    EXPECT_FALSE(Find("/Stage/WeatherPanel/Rainfall").ActiveSelf());
    EXPECT_FALSE(Find("/Stage/WeatherPanel/Snowfall").ActiveSelf());
    // Puts the option back and stores it before the next start. Otherwise the snow pass would
    // begin with weather off and fail its first check.
    OptionManager::Instance()->optionWeather = 1;
    OptionManager::Instance()->SaveOption();
    Start();
    PastTitle();
  }
}

TEST_F(PlayOptionsTest, VibrationOffSendsNoRumbleAndOnSendsItAgain) {
  int rumbles = 0;
  Feedback::SetRumbleHook([&](float power, float) {
    // Counts only calls with power, so a call that sets the rumble to zero adds nothing.
    rumbles += power > 0;
    return true;
  });
  Start();
  PastTitle();
  Gm().Vibrate(1, 0.1f, true);
  EXPECT_EQ(rumbles, 1);
  OpenFromPause();
  Tap("Option/VibrateOffButton");
  Tap("Option/CloseButton");
  Tap("Pause/ResumeButton");
  // Without this check, a game left paused could be the reason for a count that stays at 1.
  ASSERT_EQ(Gm().gameState, GameState::PLAY);
  Gm().Vibrate(1, 0.1f, true);
  EXPECT_EQ(rumbles, 1) << "no rumble while vibration is off";
  // The next run reads it back.
  Start();
  PastTitle();
  Gm().Vibrate(1, 0.1f, true);
  EXPECT_EQ(rumbles, 1);
  OpenFromPause();
  Tap("Option/VibrateOnButton");
  Press(Key::Escape);
  Tap("Pause/ResumeButton");
  Gm().Vibrate(1, 0.1f, true);
  // Four calls in all: the first and the last are felt, and the two made with vibration off add
  // nothing.
  EXPECT_EQ(rumbles, 2);
}

TEST_F(PlayOptionsTest, EffectsOffSilencesOneShotsAndTheChargeLoopIsHeardWhenTheyComeBack) {
  Start();
  PastTitle();
  OpenFromPause();
  Tap("Option/SFXOffButton");
  Tap("Option/CloseButton");
  Tap("Pause/ResumeButton");
  SoundManager& sound = *SoundManager::Instance();
  sound.Play_Effect_Sound("sfx_se_get_gold_01", false, SoundManager::kCoinVolume);
  EXPECT_EQ(audio_.effectVolume, 0.0f);
  // The channel remembers the volume it was asked for while the back end receives 0, so switching
  // effects on can restore it.
  EXPECT_NEAR(sound.EffectChannel().volume, SoundManager::kCoinVolume, 1e-5) << "the volume is kept";
  sound.Play_Effect_Sound("sfx_se_charge_ready", true, SoundManager::kEffectVolume);
  // The loop really is started while muted, so turning effects on has only to raise its volume.
  EXPECT_NE(audio_.loop, 0u);
  EXPECT_EQ(audio_.loopVolume, 0.0f);
  OpenFromPause();
  Tap("Option/SFXOnButton");
  EXPECT_NEAR(audio_.loopVolume, SoundManager::kEffectVolume, 1e-5) << "the loop is heard at once";
}

TEST_F(PlayOptionsTest, MusicOffStopsBeingHeardAndTheNextStagesMusicStartsMuted) {
  Start();
  PastTitle();
  ASSERT_NEAR(audio_.musicVolume, SoundManager::kMusicVolume, 1e-5);
  OpenFromPause();
  Tap("Option/BGMOffButton");
  EXPECT_EQ(audio_.musicVolume, 0.0f);
  Press(Key::Escape);
  Start();
  // Checked straight after Start(), without passing the title, so a mute that came late would be
  // caught.
  EXPECT_NE(audio_.music, 0u) << "the stage's music plays";
  EXPECT_EQ(audio_.musicVolume, 0.0f) << "muted from its first note";
}

TEST_F(PlayOptionsTest, TheLayoutSwapIsSafeToRepeatAndStoredLayoutsComeBack) {
  Start();
  PastTitle();
  // Taken before the first swap, as the reference for both layouts. Layout two exchanges the
  // health potion with the attack button and the mana potion with the skill button.
  const Vec3 hp = At("HPPotionButton"), mana = At("ManaPotionButton"), attack = At("WSkillButton"),
             skill = At("SkillButton");
  OpenFromPause();
  // Tapped twice because a plain exchange on each tap would undo itself: the second would put the
  // health potion back at hp.
  for (int i = 0; i < 2; ++i) {
    Tap("Option/TypeTwoButton");
    EXPECT_EQ(At("HPPotionButton"), attack);
    EXPECT_EQ(At("ManaPotionButton"), skill);
    EXPECT_EQ(At("WSkillButton"), hp);
    EXPECT_EQ(At("SkillButton"), mana);
  }
  for (int i = 0; i < 2; ++i) {
    Tap("Option/TypeOneButton");
    EXPECT_EQ(At("HPPotionButton"), hp);
    EXPECT_EQ(At("ManaPotionButton"), mana);
    EXPECT_EQ(At("WSkillButton"), attack);
    EXPECT_EQ(At("SkillButton"), skill);
  }
  Tap("Option/TypeTwoButton");
  Press(Key::Escape);
  Start();
  EXPECT_EQ(At("HPPotionButton"), attack) << "the stored layout is applied at start";
  EXPECT_EQ(At("SkillButton"), mana);
}

TEST_F(PlayOptionsTest, AKeyRemappedInTheWindowDrivesThePlayAndTheOldKeyNoLonger) {
  Start();
  PastTitle();
  OpenFromPause();
  Tap("Option/KeyHPPotion");
  EXPECT_EQ(Ui("Option/KeyHPPotion/Label").Get<Label>()->Text(),
            TextTable::Instance().Get("Option_PressKey"));
  Press(Key::Escape);
  EXPECT_TRUE(Ui("Option").ActiveInScene()) << "Escape while waiting keeps the key and the window";
  EXPECT_EQ(Ui("Option/KeyHPPotion/Label").Get<Label>()->Text(), "Q");
  Tap("Option/KeyHPPotion");
  // Z is refused but the window goes on waiting, so X is accepted next without another tap on the
  // row.
  Press(Key::Z);
  EXPECT_EQ(Ui("Option/KeyHint").Get<Label>()->Text(), TextTable::Instance().Get("Option_KeyReserved"));
  Press(Key::X);
  EXPECT_EQ(Ui("Option/KeyHPPotion/Label").Get<Label>()->Text(), "X");
  // Stored as soon as the key is taken, before the window closes.
  EXPECT_EQ(SecurePrefs::GetString("deviceKeyHPPotion"), "X");
  EXPECT_EQ(Ui("MainUI/HPPotionButton/Hint").Get<Sprite>()->SpriteName(), "key_x") << "the key cap follows";
  Press(Key::Escape);
  Tap("Pause/ResumeButton");
  ASSERT_EQ(Gm().gameState, GameState::PLAY);
  Hero().SetCurHP(10);
  const int potions = Hero().GetHPPotion();
  // With no potion in stock the count could not fall, and the check on Q would prove nothing.
  ASSERT_GT(potions, 0);
  Press(Key::Q);
  EXPECT_EQ(Hero().GetHPPotion(), potions) << "Q no longer drinks";
  Press(Key::X);
  EXPECT_EQ(Hero().GetHPPotion(), potions - 1);
  // The binding stays with this computer: the next scene reads it back.
  Start();
  EXPECT_TRUE(KeyBindings::Get().KeysOf(PlayAction::HPPotion).Has(Key::X));
}

TEST_F(PlayOptionsTest, ReducedMotionShakesAQuarterAndLeavesOutBlinksAndSlowMotion) {
  Start();
  PastTitle();
  OpenFromPause();
  Tap("Option/MotionOnButton");
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kDeviceReducedMotion, -1), 1);
  Press(Key::Escape);
  Tap("Pause/ResumeButton");
  Gm().Shake(0.08f, 0.004f);
  // A quarter of the strength asked for: 0.08 * 0.25 = 0.02.
  EXPECT_NEAR(Gm().feedback->shake_intensity, 0.02f, 1e-6);
  Gm().TimeSlow(1);
  EXPECT_FALSE(Gm().feedback->isTimeSlow);
  SceneObject& hero = Hero().Object();
  // Runs the blink for a few frames and then expects the hero to be drawn. An object without a
  // drawable counts as visible.
  Gm().StartRoutine(Gm().BlinkEffect(&hero, 1, 0.1f));
  Frames(3);
  EXPECT_TRUE(hero.FindKind(Component::kDrawable)
                  ? static_cast<Drawable*>(hero.FindKind(Component::kDrawable))->Visible()
                  : true);
  // Off again: full strength.
  SetReducedMotion(false);
  Gm().Shake(0.08f, 0.004f);
  EXPECT_NEAR(Gm().feedback->shake_intensity, 0.08f, 1e-6);
}

}  // namespace
}  // namespace pellmoor::testing
