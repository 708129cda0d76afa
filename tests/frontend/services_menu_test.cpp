// The menu's game services and cloud copy, played on the real menu scene with taps: the ranking and
// achievement screens, signing out and in, and a cloud save and load through the platform's dialog with
// the menu's messages and reload.
#include <filesystem>
#include <fstream>

#include "MenuSceneFixture.h"
#include "core/Achievements.h"
#include "core/SocialManager.h"
#include "frontend/CloudManager.h"
#include "frontend/ServicesScreens.h"
#include "pellmoor/Settings.h"
#include "platform/services/GameServices.h"

namespace pellmoor::testing {
namespace {

namespace fs = std::filesystem;
namespace keys = prefkeys;

// Plays the menu against a local services back end that keeps its cloud in a folder under the
// test's temporary directory. The fixture installs that back end for the whole process and
// discards the social and cloud managers, so the next use builds them with it in place. Tests then
// tap through the panels and the platform's own screens. They judge the outcome by the message
// shown, the SecurePrefs entries, the cloud file on disk and the number of times the menu scene
// was loaded. Teardown takes things apart in the opposite direction, from scene to managers to
// services.
class ServicesMenu : public MenuSceneFixture {
 protected:
  // The store comes from the base fixture and so exists before services_ is built on it. High
  // scores rank from the top down, clear times from the shortest up.
  ServicesMenu()
      : services_(&store_, fs::path(TempDir()) / "cloud",
                  {{settings::kBoardHighscore, BoardOrder::HigherFirst},
                   {settings::kBoardCleartime, BoardOrder::LowerFirst}}) {
    GameServices::Install(&services_);
    SocialManager::DestroyInstance();
    CloudManager::DestroyInstance();
  }
  ~ServicesMenu() override {
    // The order matters: an empty scene first, so no menu object is left to use the managers, then
    // the managers, then the services. The pointer must be cleared here because services_ is
    // destroyed as soon as this body ends.
    engine().Scenes().LoadFromText("Empty", R"({"objects": []})", "empty");
    SocialManager::DestroyInstance();
    CloudManager::DestroyInstance();
    GameServices::Install(nullptr);
  }

  // The menu again after a reload the game asked for.
  void Settle() {
    // A reload is carried out in the frames after the tap and not inside it, so tests run these
    // before looking at the new menu.
    for (int i = 0; i < 5; ++i) Frames(1);
  }
  // Must name the same "cloud" folder that the constructor hands to the services.
  fs::path CloudFile() const { return fs::path(TempDir()) / "cloud" / "PellmoorSav.pmsave"; }

  LocalGameServices services_;
};

TEST_F(ServicesMenu, TheRankingButtonPostsTheBestScoreAndShowsTheBoard) {
  Occupy(0, 1, 10);
  // Stored before Boot(), so the score is there when the ranking button posts it.
  SecurePrefs::SetInt(keys::SlotKey(0, keys::slot::kHighscore), 48200);
  Boot();
  Tap("Menu/Services");
  ASSERT_TRUE(Shown("ServicesPanel"));
  EXPECT_FALSE(Menu().CanUseMenu());
  Tap("ServicesPanel/Ranking");
  ASSERT_TRUE(Shown("ServicesScreens/Leaderboard"));
  EXPECT_EQ(Text("ServicesScreens/Leaderboard/Board"), "High Score");
  EXPECT_EQ(Text("ServicesScreens/Leaderboard/Rows/Row1/Score"), "48,200");
  EXPECT_FALSE(Shown("ServicesScreens/Leaderboard/Rows/Row2"));
  // Opening the ranking posted the score, once.
  EXPECT_EQ(services_.ScoresPosted(), 1);
  // The other board, with a clear time in minutes and seconds.
  SocialManager::Instance().PostToLeaderboardCleartime(754321);
  Tap("ServicesScreens/Leaderboard/Switch");
  EXPECT_EQ(Text("ServicesScreens/Leaderboard/Board"), "Clear Time");
  EXPECT_EQ(Text("ServicesScreens/Leaderboard/Rows/Row1/Score"), "12:34.32");
  // Escape closes the platform's screen, then the panel, and only then asks to quit.
  Press(Key::Escape);
  EXPECT_FALSE(Shown("ServicesScreens/Leaderboard"));
  EXPECT_TRUE(Shown("ServicesPanel"));
  Press(Key::Escape);
  EXPECT_FALSE(Shown("ServicesPanel"));
  // Two presses closed two layers, and neither went on to the quit dialog.
  EXPECT_FALSE(Shown("DialogExit"));
}

TEST_F(ServicesMenu, TheAchievementScreenShowsEveryEntryLockedOrWithItsDate) {
  // A fixed clock, set before the unlock, makes the entry's date known in advance. The screen
  // leaves the seconds out.
  services_.SetClock([] { return LocalDateTime{2026, 12, 24, 18, 30, 0, 4}; });
  Boot();
  SocialManager::Instance().UnlockAchievementAt(InfoOf(Achievement::ACH_Dragon_Hunter).position);
  Tap("Menu/Services");
  Tap("ServicesPanel/Achievement");
  ASSERT_TRUE(Shown("ServicesScreens/Achievements"));
  EXPECT_EQ(Text("ServicesScreens/Achievements/Summary"), "1 / 25  Player");
  // Entries in the order of the achievements: the fourth is the dragon hunter.
  EXPECT_EQ(Text("ServicesScreens/Achievements/Entry4/Name"), "Dragon Hunter");
  EXPECT_EQ(Text("ServicesScreens/Achievements/Entry4/Date"), "2026-12-24 18:30");
  EXPECT_FALSE(Shown("ServicesScreens/Achievements/Entry4/Lock"));
  EXPECT_EQ(Text("ServicesScreens/Achievements/Entry1/Name"), "Monster Hunter");
  EXPECT_EQ(Text("ServicesScreens/Achievements/Entry1/Desc"), "Defeat 100 monsters.");
  EXPECT_EQ(Text("ServicesScreens/Achievements/Entry1/Date"), "Locked");
  EXPECT_TRUE(Shown("ServicesScreens/Achievements/Entry25/Lock"));
  Tap("ServicesScreens/Achievements/CloseButton");
  EXPECT_FALSE(Shown("ServicesScreens/Achievements"));
}

TEST_F(ServicesMenu, SignedOutTheScreensStayClosedAndTheCloudRefuses) {
  Occupy(0, 1, 10);
  Boot();
  Tap("Menu/Services");
  // The same button works both ways. The session starts signed in, so this tap signs out and the
  // label turns to "Sign in".
  Tap("ServicesPanel/SignIn");
  EXPECT_FALSE(services_.SignedIn());
  EXPECT_EQ(Text("ServicesPanel/Profile"), "Player  -  signed out");
  EXPECT_EQ(Text("ServicesPanel/SignIn/Label"), "Sign in");
  Tap("ServicesPanel/Ranking");
  EXPECT_FALSE(Shown("ServicesScreens/Leaderboard"));
  EXPECT_EQ(Text("Message"), "You are not signed in to the game services.");
  // The refusal comes before the post, so no score slips out with it.
  EXPECT_EQ(services_.ScoresPosted(), 0);
  Tap("ServicesPanel/CloseButton");
  Tap("Menu/Cloud");
  Tap("CloudPanel/Save");
  // When signed out the save dialog still opens; the refusal arrives only after the player
  // accepts.
  Tap("DialogSaveCloud/Accept");
  EXPECT_EQ(Text("Message"), "Could not save your game to the cloud.");
  EXPECT_FALSE(fs::exists(CloudFile()));
  // Signing in again is the player's choice, and it sticks.
  Tap("Menu/Services");
  Tap("ServicesPanel/SignIn");
  EXPECT_TRUE(services_.SignedIn());
  EXPECT_FALSE(services_.StaysSignedOut());
}

TEST_F(ServicesMenu, ASaveAndALoadThroughTheDialogBringTheSlotsBack) {
  Occupy(0, 2, 4321);
  // Larger than 32 bits can hold (4,294,967,295 at most), so the gold has to stay 64-bit through
  // the save, the load and the label.
  Occupy(2, 1, 5'000'000'000LL);
  // A value that belongs to no slot, to see that the copy carries more than the slots.
  SecurePrefs::SetInt("tutorialTipShop", 1);
  Boot();
  Tap("Menu/Cloud");
  ASSERT_TRUE(Shown("CloudPanel"));
  Tap("CloudPanel/Save");
  ASSERT_TRUE(Shown("DialogSaveCloud"));
  EXPECT_FALSE(Shown("CloudPanel"));
  Tap("DialogSaveCloud/Accept");
  ASSERT_TRUE(Shown("ServicesScreens/SavedGames"));
  EXPECT_EQ(Text("ServicesScreens/SavedGames/Title"), "Save game progress");
  EXPECT_TRUE(Shown("ServicesScreens/SavedGames/Empty"));
  Tap("ServicesScreens/SavedGames/Create");
  EXPECT_EQ(Text("Message"), "Your game was saved to the cloud.");
  EXPECT_FALSE(Shown("Loading"));
  ASSERT_TRUE(fs::exists(CloudFile()));
  const std::vector<SavedGameInfo> games = services_.SavedGames();
  ASSERT_EQ(games.size(), 1u);
  // rfind with position 0 tests the beginning only; what follows the prefix is left open.
  EXPECT_EQ(games[0].description.rfind("Saved Game at ", 0), 0u);
  // The null back end draws no frame: the copy goes without a cover rather than with a black one.
  EXPECT_FALSE(games[0].hasCover);

  // The device moves on; then the cloud copy comes back.
  SecurePrefs::SetLong(keys::SlotKey(0, keys::slot::kGold), 1);
  SecurePrefs::SetString(keys::SlotKey(2, keys::slot::kGameState), "new");
  SecurePrefs::SetInt("tutorialTipShop", 0);
  SecurePrefs::SetInt(keys::kOptionBGM, 0);
  Tap("Menu/Cloud");
  Tap("CloudPanel/Load");
  ASSERT_TRUE(Shown("ServicesScreens/SavedGames"));
  EXPECT_EQ(Text("ServicesScreens/SavedGames/Title"), "Select saved game to load");
  EXPECT_FALSE(Shown("ServicesScreens/SavedGames/Create"));
  EXPECT_EQ(Text("ServicesScreens/SavedGames/Entry/Description"), games[0].description);
  Tap("ServicesScreens/SavedGames/Entry");
  Settle();
  // One load from Boot() and one from the reload after the cloud copy was taken over.
  EXPECT_EQ(engine().Scenes().LoadCounts().at("MenuScene"), 2);
  EXPECT_EQ(SecurePrefs::GetLong(keys::SlotKey(0, keys::slot::kGold)), 4321);
  EXPECT_EQ(SecurePrefs::GetString(keys::SlotKey(2, keys::slot::kGameState)), "continue");
  EXPECT_EQ(SecurePrefs::GetInt("tutorialTipShop"), 1);
  // The fallback is 1, so a 0 here has to be the stored value.
  EXPECT_EQ(SecurePrefs::GetInt(keys::kOptionBGM, 1), 0);  // options stay the device's
  EXPECT_EQ(Text("Message"), "Your game was loaded from the cloud.");
  Tap("Menu/Start");
  // Slots count from 0 in the keys and from 1 on the screen, so Slot3 is the one filled as 2.
  EXPECT_EQ(Text("SlotPanel/Slot3/Info/Gold/Data"), "5000000000");
}

TEST_F(ServicesMenu, ACloudFileDamagedAfterItWasListedIsALoadFailureAndChangesNothing) {
  Occupy(1, 1, 99);
  Boot();
  Tap("Menu/Cloud");
  Tap("CloudPanel/Save");
  Tap("DialogSaveCloud/Accept");
  Tap("ServicesScreens/SavedGames/Create");
  ASSERT_TRUE(fs::exists(CloudFile()));
  // Makes the device differ from the cloud copy; a load that was applied after all would bring
  // back 99 and show up in Entries().
  SecurePrefs::SetLong(keys::SlotKey(1, keys::slot::kGold), 12345);
  const auto before = Entries();
  Tap("Menu/Cloud");
  Tap("CloudPanel/Load");
  ASSERT_TRUE(Shown("ServicesScreens/SavedGames/Entry"));
  // A sync tool leaves half a file behind while the dialog is up.
  const std::uintmax_t size = fs::file_size(CloudFile());
  // Cut after the entry was listed, so the damage can be met only when the game is opened.
  fs::resize_file(CloudFile(), size / 2);
  Tap("ServicesScreens/SavedGames/Entry");
  Settle();
  EXPECT_EQ(Text("Message"), "Could not load your game from the cloud.");
  EXPECT_FALSE(Shown("Loading"));
  EXPECT_EQ(engine().Scenes().LoadCounts().at("MenuScene"), 1);
  EXPECT_EQ(Entries(), before);
  // Backing out of the dialog does nothing at all.
  Tap("Menu/Cloud");
  Tap("CloudPanel/Load");
  // Listed afresh, the damaged copy is no longer offered.
  EXPECT_TRUE(Shown("ServicesScreens/SavedGames/Empty"));
  Press(Key::Escape);
  EXPECT_FALSE(Shown("ServicesScreens/SavedGames"));
  EXPECT_FALSE(Shown("DialogExit"));
  EXPECT_EQ(Entries(), before);
}

TEST_F(ServicesMenu, TheDialogDeletesTheSavedGameAndKeepsItsBackup) {
  Occupy(0, 1, 10);
  Boot();
  // The first pass creates the saved game and the second saves over its entry, so an older copy
  // exists by the time of the delete.
  for (int i = 0; i < 2; ++i) {
    Tap("Menu/Cloud");
    Tap("CloudPanel/Save");
    Tap("DialogSaveCloud/Accept");
    Tap(i == 0 ? "ServicesScreens/SavedGames/Create" : "ServicesScreens/SavedGames/Entry");
  }
  ASSERT_TRUE(fs::exists(CloudFile()));
  Tap("Menu/Cloud");
  Tap("CloudPanel/Load");
  Tap("ServicesScreens/SavedGames/Entry/Delete");
  EXPECT_FALSE(fs::exists(CloudFile()));
  EXPECT_TRUE(fs::exists(CloudFile().string() + ".bak"));
  EXPECT_TRUE(Shown("ServicesScreens/SavedGames/Empty"));
  EXPECT_FALSE(Shown("ServicesScreens/SavedGames/Entry"));
  Tap("ServicesScreens/SavedGames/Cancel");
  EXPECT_FALSE(Shown("ServicesScreens/SavedGames"));
  // Deleting and cancelling load nothing, so the menu is still the one from Boot().
  EXPECT_EQ(engine().Scenes().LoadCounts().at("MenuScene"), 1);
}

}  // namespace
}  // namespace pellmoor::testing
