// The menu scene played through its real scene file: slots, class choice, deleting, the Escape and Return
// chains, the exit confirmation and what the menu hands to the play scene.
#include <set>

#include "MenuSceneFixture.h"
#include "core/SoundManager.h"
#include "platform/services/Ads.h"
#include "platform/ui/Sprite.h"

namespace pellmoor::testing {
namespace {

namespace keys = prefkeys;

class MenuScene : public MenuSceneFixture {};

TEST_F(MenuScene, TheBootSceneSetsUpOnceAndOpensTheMenu) {
  LocalAdService ads;
  AdService::Install(&ads);
  SecurePrefs::ClearKeys();
  Boot();
  AdService::Install(nullptr);
  EXPECT_EQ(ActiveScene(), "MenuScene");
  EXPECT_TRUE(SecurePrefs::KeysInstalled());
  EXPECT_EQ(ads.InitializeCount(), 1);
  ASSERT_NE(SoundManager::Existing(), nullptr);
  EXPECT_FALSE(SoundManager::Existing()->soundLocalRes.empty());
  EXPECT_NE(SoundManager::Existing()->FindSound("sfx_bgm_title"), 0u);
  EXPECT_TRUE(Shown("Menu"));
  EXPECT_FALSE(Shown("SlotPanel"));
  // The store-wipe switch is a development setting, off in every shipped build.
  EXPECT_FALSE(Menu().bInit);
  // The version label: version text, the build's code and the edition's mark.
  EXPECT_TRUE(Text("Version").starts_with("Ver "));
}

TEST_F(MenuScene, AFreshInstallationShowsThreeEmptySlots) {
  Boot();
  Tap("Menu/Start");
  ASSERT_TRUE(Shown("SlotPanel"));
  EXPECT_FALSE(Shown("Menu"));
  for (const char* slot : {"Slot1", "Slot2", "Slot3"}) {
    SCOPED_TRACE(slot);
    EXPECT_TRUE(Shown(std::string("SlotPanel/") + slot + "/EmptyLabel"));
    EXPECT_FALSE(Shown(std::string("SlotPanel/") + slot + "/Character"));
    EXPECT_TRUE(Shown(std::string("SlotPanel/") + slot + "/StartLabel"));
  }
  // Reading the slots writes nothing.
  EXPECT_TRUE(Entries("Slot").empty());
}

TEST_F(MenuScene, ASorcererInTheThirdSlotOnStageOneWritesExactlyTheHandOverKeys) {
  Boot();
  const auto before = Entries();
  Tap("Menu/Start");
  Tap("SlotPanel/Slot3");
  ASSERT_TRUE(Shown("CharacterPanel"));
  Tap("CharacterPanel/Sorceress");
  ASSERT_TRUE(Shown("MapPanel"));
  EXPECT_FALSE(Shown("CharacterPanel"));
  Tap("MapPanel/1");
  ASSERT_TRUE(Shown("Prologue"));
  Press(Key::Return);
  ASSERT_EQ(ActiveScene(), "MenuScene") << "the play scene came before the keys could be read";
  EXPECT_TRUE(Shown("Loading"));

  std::set<std::string> written;
  for (const auto& [key, value] : Entries())
    if (!before.contains(key) || before.at(key) != value) written.insert(key);
  std::set<std::string> expected;
  for (const char* k :
       {"Slot2_SelectCharacter", "Slot2_GameState", "GameMode", "SlotPos", "StagePos", "StateStage"})
    for (const char* suffix : {"", "_encryption_check", "_used_key"})
      expected.insert(std::string(k) + suffix);
  EXPECT_EQ(written, expected);
  EXPECT_EQ(SecurePrefs::GetInt("Slot2_SelectCharacter"), 2);
  EXPECT_EQ(SecurePrefs::GetString("Slot2_GameState"), "new");
  EXPECT_EQ(SecurePrefs::GetString("GameMode"), "Story");
  EXPECT_EQ(SecurePrefs::GetInt("SlotPos", -1), 2);
  EXPECT_EQ(SecurePrefs::GetInt("StagePos", -1), 0);

  // The play scene loads in the background and takes over.
  for (int i = 0; i < 120 && ActiveScene() != "MainScene"; ++i) Frames(1);
  EXPECT_EQ(ActiveScene(), "MainScene");
}

TEST_F(MenuScene, DeletingTheSecondSlotLeavesTheOthersByteForByte) {
  Occupy(0, 1, 1200);
  Occupy(1, 2, 5'000'000'000LL);
  Occupy(2, 2, 77);
  const auto slot0 = Entries("Slot0_");
  const auto slot2 = Entries("Slot2_");
  Boot();
  Tap("Menu/Start");
  EXPECT_EQ(Text("SlotPanel/Slot2/Info/Gold/Data"), "5000000000");
  Tap("SlotPanel/Slot2");
  ASSERT_TRUE(Shown("SlotMenu"));
  Tap("SlotMenu/DeleteLabel");
  ASSERT_TRUE(Shown("DialogNew"));
  // Return on the dialog as it opens keeps the hero: "No" is the highlighted choice.
  Press(Key::Return);
  EXPECT_FALSE(Shown("DialogNew"));
  EXPECT_EQ(SecurePrefs::GetString("Slot1_GameState"), "continue");
  ASSERT_TRUE(Shown("SlotMenu"));
  Tap("SlotMenu/DeleteLabel");
  Tap("DialogNew/Yes");

  EXPECT_FALSE(Shown("DialogNew"));
  EXPECT_FALSE(Shown("SlotMenu"));
  EXPECT_TRUE(Shown("SlotPanel/Slot2/EmptyLabel"));
  EXPECT_EQ(Entries("Slot0_"), slot0);
  EXPECT_EQ(Entries("Slot2_"), slot2);
  EXPECT_EQ(SecurePrefs::GetString("Slot1_GameState"), "new");
  EXPECT_EQ(SecurePrefs::GetLong("Slot1_gold", -1), 0);
  EXPECT_EQ(SecurePrefs::GetString("Slot1_StateStage"), "100000000000");
  EXPECT_EQ(SecurePrefs::GetString("Slot1_artifact"), keys::kDefaultArtifacts);
  EXPECT_EQ(SecurePrefs::GetInt("Slot1_5highscore", -1), 0);
  EXPECT_EQ(SecurePrefs::GetInt("Slot1_11retryCount", -1), 0);
  EXPECT_EQ(SecurePrefs::GetInt("Slot1_0bCallBoss", -1), 0);
  // Keys the reset does not name keep what they held.
  EXPECT_EQ(SecurePrefs::GetInt("Slot1_str"), 12);
  EXPECT_EQ(SecurePrefs::GetInt("Slot1_SelectCharacter"), 2);
}

TEST_F(MenuScene, EscapeClosesTheTopLayerInItsOrder) {
  Occupy(0, 1, 10);
  Boot();
  Tap("Menu/Start");
  Tap("SlotPanel/Slot1");
  Tap("SlotMenu/PlayLabel");
  ASSERT_TRUE(Shown("MapPanel"));
  Tap("MapPanel/Mode");
  ASSERT_TRUE(Shown("ModePanel"));
  ASSERT_FALSE(Shown("MapPanel"));

  struct Step {
    const char* closes;
    const char* stays;
  };
  // The mode panel gives the map back; then map, slot menu and slots close one by one.
  const Step steps[] = {
      {"ModePanel", "MapPanel"}, {"MapPanel", "SlotMenu"}, {"SlotMenu", "SlotPanel"}, {"SlotPanel", "Menu"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.closes);
    Press(Key::Escape);
    EXPECT_FALSE(Shown(s.closes));
    EXPECT_TRUE(Shown(s.stays));
  }
  Tap("Menu/Credit");
  ASSERT_TRUE(Shown("Credit"));
  Press(Key::Escape);
  EXPECT_FALSE(Shown("Credit"));
  EXPECT_TRUE(Shown("Menu"));
  // With nothing open, Escape asks to quit; a second Escape takes the question back.
  Press(Key::Escape);
  EXPECT_TRUE(Shown("DialogExit"));
  Press(Key::Escape);
  EXPECT_FALSE(Shown("DialogExit"));
  EXPECT_FALSE(engine().App().QuitRequested());
}

TEST_F(MenuScene, TheExitConfirmationQuitsOnlyOnYes) {
  Boot();
  Press(Key::Escape);
  ASSERT_TRUE(Shown("DialogExit"));
  EXPECT_FALSE(Menu().CanUseMenu());
  Tap("Menu/Start");  // under the dialog: the menu takes no presses meanwhile
  EXPECT_FALSE(Shown("SlotPanel"));
  Press(Key::Right);  // to "No"
  Press(Key::Return);
  EXPECT_FALSE(Shown("DialogExit"));
  EXPECT_FALSE(engine().App().QuitRequested());
  Press(Key::Escape);
  Press(Key::Return);  // "Yes" is highlighted when it opens
  EXPECT_TRUE(engine().App().QuitRequested());
}

TEST_F(MenuScene, SlotInfoShowsTheSlotAndDefaultsForDamagedKeys) {
  Occupy(0, 2, 4321, "10100000000000000001");
  Occupy(1, 1, 5);
  // Damaged keys of slot 1: a changed value and a weapon the item table does not have.
  store_.SetInt("Slot1_gem", 999);
  SecurePrefs::SetInt("Slot1_weapon", 1);
  SecurePrefs::SetInt("Slot1_shield", 2560);
  Boot();
  Tap("Menu/Start");
  EXPECT_TRUE(Shown("SlotPanel/Slot1/Character"));
  EXPECT_FALSE(Shown("SlotPanel/Slot1/EmptyLabel"));
  EXPECT_EQ(Text("SlotPanel/Slot1/Info/Artifact/Data"), "3/20");
  EXPECT_EQ(Text("SlotPanel/Slot1/Info/Gold/Data"), "4321");
  EXPECT_EQ(Text("SlotPanel/Slot1/Info/Gem/Data"), "7");
  EXPECT_EQ(Text("SlotPanel/Slot1/Info/Key/Data"), "3");
  EXPECT_EQ(Text("SlotPanel/Slot1/Character/ClassLabel"), "Sorceress");
  auto picture = [&](const std::string& path) { return Ui(path).Get<PictureWidget>()->PictureName(); };
  EXPECT_EQ(picture("SlotPanel/Slot1/Character/Texture"), "Sorcerer_1");
  // Slot 0 never wrote its equipment: the starting sword and shield.
  EXPECT_FALSE(picture("SlotPanel/Slot1/Character/Texture/weapon/Texture").empty());
  EXPECT_EQ(Text("SlotPanel/Slot2/Info/Gem/Data"), "0");
  EXPECT_EQ(Text("SlotPanel/Slot2/Character/ClassLabel"), "Knight");
  EXPECT_TRUE(picture("SlotPanel/Slot2/Character/Texture/weapon/Texture").empty());
  EXPECT_FALSE(picture("SlotPanel/Slot2/Character/Texture/shield/Texture").empty());
  EXPECT_TRUE(Logged("which the item table does not have"));
}

TEST_F(MenuScene, BadStoredStatesAreShownSafelyWithOneWarningAndNeverWritten) {
  Occupy(0, 1, 10);
  SecurePrefs::SetString("Slot0_StateStage", "1x1");
  SecurePrefs::SetString("Slot1_GameState", "resumed");
  SecurePrefs::SetString("GameMode", "Arcade");
  const auto before = Entries();
  Boot();
  Tap("Menu/Start");
  EXPECT_TRUE(Shown("SlotPanel/Slot2/EmptyLabel"));
  int warnings = 0;
  for (const std::string& line : Logs())
    warnings += line.find("unknown state 'resumed'") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(Menu().gameMode, "Story");
  Tap("SlotPanel/Slot1");
  Tap("SlotMenu/PlayLabel");
  // Of "1x1" only the '1' places count: stages 1 and 3 are open.
  EXPECT_FALSE(Shown("MapPanel/1/Locked"));
  EXPECT_TRUE(Shown("MapPanel/2/Locked"));
  EXPECT_FALSE(Shown("MapPanel/3/Locked"));
  EXPECT_TRUE(Logged("damaged stage state '1x1'"));
  EXPECT_EQ(Entries(), before);
}

TEST_F(MenuScene, TheBestScoreGuardClosesTheGameWhenItIsChanged) {
  Boot();
  Tap("Menu/Start");
  Tap("SlotPanel/Slot1");
  Menu().highscore.TamperForTest(123456);
  Tap("CharacterPanel/Knight");  // the map compares its scores with the best score
  EXPECT_TRUE(Shown("TamperNotice"));
  Frames(70);
  EXPECT_TRUE(engine().App().QuitRequested());
  guard::ResetAlarm();
}

}  // namespace
}  // namespace pellmoor::testing
