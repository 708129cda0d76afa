// The stage map and the mode choice of the menu, the whole road boot -> menu -> play -> menu -> continue,
// and the menu's services (sharing, messages, version label).
#include "MenuSceneFixture.h"
#include "autoplay/MenuAutoPlayer.h"
#include "core/SoundManager.h"
#include "frontend/VersionInfo.h"
#include "pellmoor/Settings.h"
#include "platform/services/Ads.h"
#include "platform/services/Share.h"
#include "play/GameManager.h"
#include "play/PlayWindows.h"
#include "play/RunEconomy.h"

namespace pellmoor::testing {
namespace {

class StageSelect : public MenuSceneFixture {
 protected:
  // From the title to the map of `slot` (a card tap, then the class choice or the slot menu's Play).
  void OpenMap(int slot) {
    Tap("Menu/Start");
    Tap("SlotPanel/Slot" + std::to_string(slot + 1));
    if (Shown("CharacterPanel"))
      Tap("CharacterPanel/Knight");
    else
      Tap("SlotMenu/PlayLabel");
    ASSERT_TRUE(Shown("MapPanel"));
  }
};

TEST_F(StageSelect, ANewSlotOpensOnlyStageOneAndALockedStageOnlyShowsAMessage) {
  Boot();
  OpenMap(0);
  EXPECT_FALSE(Shown("MapPanel/1/Locked"));
  for (int n = 2; n <= 12; ++n) EXPECT_TRUE(Shown("MapPanel/" + std::to_string(n) + "/Locked")) << n;
  Tap("MapPanel/5");
  EXPECT_TRUE(Shown("Message"));
  EXPECT_EQ(Text("Message"), TextTable::Instance().Get("LockedStage"));
  EXPECT_FALSE(Shown("Prologue"));
  EXPECT_FALSE(engine().Scenes().LoadPending());
  Frames(95);  // 1.5 s later the message is gone
  EXPECT_FALSE(Shown("Message"));
}

TEST_F(StageSelect, AnOccupiedSlotShowsItsOpenStagesAndScoresAndRaisesTheBestScore) {
  Occupy(0, 1, 10);  // stages 1 to 3 open
  SecurePrefs::SetInt("Slot0_1highscore", 1500);
  SecurePrefs::SetInt("Slot0_3highscore", 42000);
  SecurePrefs::SetInt("Slot0_highscore", 900);
  Boot();
  OpenMap(0);
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(Shown("MapPanel/" + std::to_string(n) + "/Locked"), n > 3) << n;
  EXPECT_EQ(Text("MapPanel/1/Data"), "1500");
  EXPECT_EQ(Text("MapPanel/2/Data"), "0");
  EXPECT_EQ(Text("MapPanel/3/Data"), "42000");
  EXPECT_EQ(Menu().highscore.Get(), 42000);
  // The cursor frame follows the arrows along the rows.
  Press(Key::Right);
  Press(Key::Right);
  EXPECT_TRUE(Shown("MapPanel/3/Empty"));
  EXPECT_FALSE(Shown("MapPanel/1/Empty"));
  Press(Key::Down);
  EXPECT_TRUE(Shown("MapPanel/9/Empty"));
  Press(Key::Return);  // stage 9 is locked
  EXPECT_FALSE(engine().Scenes().LoadPending());
  Press(Key::Up);
  // An occupied slot continues its run on the chosen stage without the prologue.
  Press(Key::Return);
  EXPECT_FALSE(Shown("Prologue"));
  EXPECT_TRUE(engine().Scenes().LoadPending());
  EXPECT_EQ(SecurePrefs::GetString("Slot0_GameState"), "continue");
  EXPECT_EQ(SecurePrefs::GetInt("StagePos", -1), 2);
}

TEST_F(StageSelect, EndlessOpensOnceTheFirstStageIsCleared) {
  Boot();
  OpenMap(0);
  Tap("MapPanel/Mode");
  ASSERT_TRUE(Shown("ModePanel"));
  EXPECT_FALSE(Shown("ModePanel/Endless"));
  Tap("ModePanel/EndlessLocked");
  EXPECT_TRUE(Shown("ModePanel/ErrorEndless"));
  EXPECT_EQ(Menu().gameMode, "Story");
  Frames(95);
  EXPECT_FALSE(Shown("ModePanel/ErrorEndless"));
  Tap("ModePanel/Close");
  EXPECT_TRUE(Shown("MapPanel"));

  // A slot whose second stage is open may play endless; the choice reaches the play scene.
  SecurePrefs::SetString("Slot1_StateStage", "110000000000");
  Press(Key::Escape);  // back on the slots
  Tap("SlotPanel/Slot2");
  Tap("CharacterPanel/Sorceress");
  Tap("MapPanel/Mode");
  ASSERT_TRUE(Shown("ModePanel/Endless"));
  Tap("ModePanel/Endless");
  EXPECT_EQ(Menu().gameMode, "Endless");
  EXPECT_EQ(Menu().prevGameMode, "Story");
  // A new hero chooses the class again after the mode.
  ASSERT_TRUE(Shown("CharacterPanel"));
  Press(Key::Right);
  Press(Key::Return);
  EXPECT_EQ(SecurePrefs::GetInt("Slot1_SelectCharacter"), 2);
  Tap("MapPanel/2");
  ASSERT_TRUE(Shown("Prologue"));
  Tap("Prologue/Back");
  EXPECT_EQ(SecurePrefs::GetString("GameMode"), "Endless");
  EXPECT_EQ(SecurePrefs::GetInt("StagePos", -1), 1);
  EXPECT_EQ(SecurePrefs::GetInt("SlotPos", -1), 1);
}

TEST_F(StageSelect, ARoundTripThroughThePlaySceneKeepsGoldAndStage) {
  Boot();
  SoundManager* sound = SoundManager::Existing();
  ASSERT_NE(sound, nullptr);
  const std::size_t sounds = sound->soundLocalRes.size();
  OpenMap(0);
  Tap("MapPanel/1");
  Press(Key::Escape);  // leaving the prologue starts the run
  for (int i = 0; i < 120 && ActiveScene() != "MainScene"; ++i) Frames(1);
  ASSERT_EQ(ActiveScene(), "MainScene");
  Frames(2);
  GameManager& gm = *GameManager::Instance();
  gm.economy->AddGold(4321);
  const std::int64_t gold = gm.GetHaveGold();
  ASSERT_NE(gm.windows, nullptr);
  ASSERT_TRUE(gm.windows->CallOperation("GotoMainMenu"));
  for (int i = 0; i < 10 && !MainMenuManager::Instance(); ++i) Frames(1);
  ASSERT_EQ(ActiveScene(), "MenuScene");
  Frames(1);
  // The sound bank came along, loaded once.
  EXPECT_EQ(SoundManager::Existing(), sound);
  EXPECT_EQ(sound->soundLocalRes.size(), sounds);
  EXPECT_FALSE(Logged("Sound source is already loaded"));

  Tap("Menu/Start");
  EXPECT_TRUE(Shown("SlotPanel/Slot1/Character"));
  EXPECT_EQ(Text("SlotPanel/Slot1/Info/Gold/Data"), std::to_string(gold));
  Tap("SlotPanel/Slot1");
  Tap("SlotMenu/PlayLabel");
  Press(Key::Return);  // stage 1, where the cursor is
  for (int i = 0; i < 120 && ActiveScene() != "MainScene"; ++i) Frames(1);
  ASSERT_EQ(ActiveScene(), "MainScene");
  Frames(2);
  EXPECT_EQ(GameManager::Instance()->GetHaveGold(), gold);
  EXPECT_EQ(SecurePrefs::GetInt("StagePos", -1), 0);
  // What the run report counts: every scene switched in, and the presses the menu acted on.
  const auto& loads = engine().Scenes().LoadCounts();
  EXPECT_EQ(loads.at("Boot"), 1);
  EXPECT_EQ(loads.at("MenuScene"), 2);
  EXPECT_EQ(loads.at("MainScene"), 2);
  EXPECT_GE(engine().Report().Values().value("menu_actions", 0), 8);
}

TEST_F(StageSelect, SharingCopiesTheInvitationAndSaysWhetherItWorked) {
  class RefusingClipboard final : public Clipboard {
   public:
    bool SetText(std::string_view) override { return false; }
    std::string GetText() const override { return {}; }
  };
  MemoryClipboard clipboard;
  ClipboardShare share(clipboard);
  ShareService::Install(&share);
  Boot();
  Tap("Menu/Share");
  EXPECT_EQ(clipboard.GetText(), TextTable::Instance().Get("ShareMent") + " " + settings::kStoreUrl);
  EXPECT_EQ(Text("Message"), TextTable::Instance().Get("UI_ShareCopied"));

  RefusingClipboard refusing;
  ClipboardShare failing(refusing);
  ShareService::Install(&failing);
  Tap("Menu/Share");
  EXPECT_EQ(Text("Message"), TextTable::Instance().Get("UI_ShareFailed"));
  ShareService::Install(nullptr);
  Tap("Menu/Share");
  EXPECT_EQ(Text("Message"), TextTable::Instance().Get("UI_ShareFailed"));
}

TEST_F(StageSelect, TheHeadlessPlayerGoesFromTheBootSceneThroughTheMenuIntoARun) {
  MenuAutoPlayer player(2);
  engine().AddStage(&player);
  Boot();
  for (int i = 0; i < 600 && ActiveScene() != "MainScene"; ++i) Frames(1);
  engine().RemoveStage(&player);
  ASSERT_EQ(ActiveScene(), "MainScene");
  // The slot it was given, a new hero of a class, stage 1 of the story, after the prologue.
  EXPECT_EQ(SecurePrefs::GetInt("SlotPos", -1), 2);
  EXPECT_EQ(SecurePrefs::GetInt("StagePos", -1), 0);
  EXPECT_EQ(SecurePrefs::GetString("GameMode"), "Story");
  const int hero = SecurePrefs::GetInt("Slot2_SelectCharacter", 0);
  EXPECT_TRUE(hero == 1 || hero == 2) << hero;
  EXPECT_GE(player.presses, 5);  // start, slot, class, stage, prologue
  EXPECT_EQ(engine().Report().Values().value("menu_actions", 0), player.presses);
}

TEST(VersionLabel, ShowsVersionCodeAndTheFreeEditionsMark) {
  EXPECT_EQ(VersionInfo::Format("1.2.3", 45, false), "Ver 1.2.3 (45)!");
  EXPECT_EQ(VersionInfo::Format("1.2.3", 45, true), "Ver 1.2.3 (45)");
}

TEST(LocalAds, OnlyTheFreeEditionShowsABanner) {
  LocalAdService paid;
  // The paid edition's service starts (it has rewarded videos) but serves no banner.
  EXPECT_TRUE(paid.Initialize(false, "id"));
  EXPECT_FALSE(paid.ShowBanner());
  EXPECT_FALSE(paid.BannerShown());
  LocalAdService free;
  EXPECT_TRUE(free.Initialize(true, "id"));
  EXPECT_TRUE(free.Initialize(true, "id"));
  EXPECT_EQ(free.InitializeCount(), 1);
  EXPECT_TRUE(free.ShowBanner());
  free.CloseBanner();
  EXPECT_FALSE(free.BannerShown());
}

}  // namespace
}  // namespace pellmoor::testing
