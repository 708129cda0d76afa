// The play scene walked with a game controller or the arrow keys: the pause and game-over cursors, the
// shop's tabs, the right trigger, the two button layouts, the skill button's picture and the controller's
// hints that come and go with it.
#include <gtest/gtest.h>

#include <string>

#include "frontend/OptionManager.h"
#include "frontend/PlayPad.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "play/GameSceneFixture.h"
#include "progression/ShopManager.h"

namespace pellmoor::testing {
namespace {

// Each helper changes the fixture's input and then runs at least one frame, so the scene has taken
// the change in before the next check reads it.
class PlayPadTest : public GameSceneFixture {
 protected:
  PlayPad& Pad() { return *PlayPad::Instance(); }
  void Plug() {
    events_.pad.Plug();
    Frames(1);
  }
  // The button is held for one frame and released for another. Without the released frame, two
  // calls in a row would look like one long press and not like two.
  void Button(PadButton b) {
    events_.pad.SetButton(b, true);
    Frames(1);
    events_.pad.SetButton(b, false);
    Frames(1);
  }
  // Compares only the red and blue of the entry's label with the active colour. An entry without a
  // label counts as not highlighted.
  bool Highlighted(const std::string& path) {
    const Label* l = Find(path + "/Label").Get<Label>();
    return l && l->GetColor().b == GameManager::activeColor.b &&
           l->GetColor().r == GameManager::activeColor.r;
  }
};

TEST_F(PlayPadTest, ThePauseCursorReachesQuitWithThreeDownsAndConfirmsTheHighlightedEntry) {
  Hand(0, 0);
  GameManager& gm = Start();
  PastTitle();
  Plug();
  Button(PadButton::Start);
  ASSERT_TRUE(Find("/UIRoot/Pause").ActiveSelf());
  EXPECT_EQ(gm.posPauseMenu, 0);
  EXPECT_TRUE(Highlighted("/UIRoot/Pause/ResumeButton"));
  // The count is taken after the menu has opened, so only the cursor's own sounds are measured.
  const int heard = audio_.onceCount;
  // The fourth press repeats 3: the cursor stops at the last entry and does not wrap round to 0.
  // Three presses move it, hence at least three more sounds.
  for (int want : {1, 2, 3, 3}) {
    Button(PadButton::DpadDown);
    EXPECT_EQ(gm.posPauseMenu, want);
  }
  EXPECT_GE(audio_.onceCount, heard + 3);
  EXPECT_TRUE(Highlighted("/UIRoot/Pause/MenuButton")) << "the quit entry";
  EXPECT_FALSE(Highlighted("/UIRoot/Pause/ResumeButton"));
  for (int want : {2, 1, 0, 0}) {
    Press(Key::Up);  // the arrow keys walk the same cursor
    EXPECT_EQ(gm.posPauseMenu, want);
  }
  // The cursor is back at 0, the resume entry, so A must close the menu, return to PLAY and set
  // the time scale to 1 again.
  Button(PadButton::A);  // resume
  EXPECT_FALSE(Find("/UIRoot/Pause").ActiveSelf());
  EXPECT_EQ(gm.gameState, GameState::PLAY);
  EXPECT_EQ(engine().GetTime().TimeScale(), 1);
  // Start pauses and Start resumes.
  Button(PadButton::Start);
  EXPECT_EQ(gm.gameState, GameState::PAUSE);
  Button(PadButton::Start);
  EXPECT_EQ(gm.gameState, GameState::PLAY);
}

TEST_F(PlayPadTest, TheGameOverCursorStartsOnRetryAndSkipsTheEndlessShop) {
  // Both modes start a fresh scene, since the entry at 0, the shop, can be reached in the story
  // only.
  for (const bool endless : {false, true}) {
    SCOPED_TRACE(endless ? "endless" : "story");
    Hand(0, 0, endless);
    GameManager& gm = Start();
    PastTitle();
    gm.finish->GameOverSetData();
    gm.windows->objShop->SetActive(false);  // the first game over's shop tip is seen already
    Frames(120);                            // the panel's animation
    EXPECT_EQ(gm.posOverMenu, 1);
    EXPECT_TRUE(Highlighted("/UIRoot/Gameover/RetryButton"));
    Press(Key::Up);
    EXPECT_EQ(gm.posOverMenu, endless ? 1 : 0) << "the endless game over has no shop entry";
    Press(Key::Up);
    EXPECT_EQ(gm.posOverMenu, endless ? 1 : 0);
    // Three presses are enough from either start: the story goes 0, 1, 2 and stays, the endless
    // game goes 1, 2 and stays.
    Press(Key::Down);
    Press(Key::Down);
    Press(Key::Down);
    EXPECT_EQ(gm.posOverMenu, 2);
    EXPECT_TRUE(Highlighted("/UIRoot/Gameover/MenuButton"));
  }
}

TEST_F(PlayPadTest, TheTwoLayoutsSwapPotionsAndSkillsAndCanBeRepeated) {
  Hand(0, 0);
  Start();
  const char* buttons[] = {"HPPotionButton", "ManaPotionButton", "WSkillButton", "SkillButton"};
  // The positions are read before any switch and serve as the reference for both layouts.
  Vec3 first[4];
  for (int i = 0; i < 4; ++i) first[i] = Find(std::string("/UIRoot/MainUI/") + buttons[i]).LocalPosition();
  auto at = [&](int i) { return Find(std::string("/UIRoot/MainUI/") + buttons[i]).LocalPosition(); };
  for (int round = 0; round < 2; ++round) {
    Gm().TypeTwo();  // twice in a row leaves them where the first put them
    // The potions and the skills trade places in pairs: entries 0 and 1 stand where 2 and 3 were,
    // and the other way round.
    EXPECT_EQ(at(0), first[2]);
    EXPECT_EQ(at(1), first[3]);
    EXPECT_EQ(at(2), first[0]);
    EXPECT_EQ(at(3), first[1]);
  }
  Gm().TypeOne();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(at(i), first[i]) << buttons[i];
  Gm().TypeOne();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(at(i), first[i]) << buttons[i];
}

TEST_F(PlayPadTest, TheSkillButtonShowsTheHerosSkill) {
  for (const int hero : {1, 2}) {
    SCOPED_TRACE(hero == 1 ? "Knight" : "Sorcerer");
    // The hero is written to the slot before Start, so the scene being built already finds the
    // choice.
    SecurePrefs::SetInt("Slot0_SelectCharacter", hero);
    Hand(0, 0);
    Start();
    const auto* picture = Find("/UIRoot/MainUI/SkillButton/Texture").Get<PictureWidget>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->PictureName(), hero == 1 ? "sk_sword" : "sk_fire");
  }
}

TEST_F(PlayPadTest, TheControllersHintsComeAndGoWithItAndItsButtonsPlay) {
  Hand(0, 0);
  GameManager& gm = Start();
  PastTitle();
  // The two helpers read different children of the same button: hint looks at "Button", shown
  // while a controller is plugged in, and key looks at "Hint", shown while none is.
  auto hint = [this](const char* b) {
    return Find(std::string("/UIRoot/MainUI/") + b + "/Button").ActiveSelf();
  };
  auto key = [this](const char* b) {
    return Find(std::string("/UIRoot/MainUI/") + b + "/Hint").ActiveSelf();
  };
  // The second round begins after an unplug, so its first checks prove that the keyboard hints
  // return, and the rest that plugging in works again.
  for (int round = 0; round < 2; ++round) {
    for (const char* b :
         {"HPPotionButton", "ManaPotionButton", "WSkillButton", "SkillButton", "SpecialButton"}) {
      EXPECT_FALSE(hint(b)) << b;
      EXPECT_TRUE(key(b)) << b;
    }
    EXPECT_FALSE(Pad().CheckJoyPad());
    Plug();
    EXPECT_TRUE(Pad().CheckJoyPad());
    for (const char* b :
         {"HPPotionButton", "ManaPotionButton", "WSkillButton", "SkillButton", "SpecialButton"}) {
      EXPECT_TRUE(hint(b)) << b;
      EXPECT_FALSE(key(b)) << b;
    }
    EXPECT_TRUE(Find("/UIRoot/TutorialStart/OkButton/Button").ActiveSelf());
    events_.pad.Unplug();
    Frames(1);
  }
  // The right trigger uses the special item, only while the run plays.
  Plug();
  // A value other than 0 is an item in hand; using it puts the field back to 0.
  gm.run.typeSpecial = 1;
  gm.SetState(GameState::SHOP);
  events_.pad.SetAxis(PadAxis::RightTrigger, 1);
  Frames(1);
  // The trigger returns to rest before the state changes, so the pull during PLAY is a new one and
  // not the old one still held.
  events_.pad.SetAxis(PadAxis::RightTrigger, 0);
  Frames(1);
  EXPECT_EQ(gm.run.typeSpecial, 1);
  gm.SetState(GameState::PLAY);
  events_.pad.SetAxis(PadAxis::RightTrigger, 1);
  Frames(1);
  EXPECT_EQ(gm.run.typeSpecial, 0) << "used";
}

TEST_F(PlayPadTest, TheShouldersCycleTheShopsTabsAndTheDirectionsWalkItsRows) {
  Hand(0, 0);
  GameManager& gm = Start();
  PastTitle();
  Plug();
  gm.windows->OpenShop();
  ShopManager& shop = *ShopManager::Instance();
  // Puts the shop on tab 0 whatever tab it opened on, because the expected list counts from there.
  shop.ClickCharTab();
  Frames(1);
  std::vector<int> tabs;
  for (int i = 0; i < 4; ++i) {
    Button(PadButton::RightShoulder);
    tabs.push_back(shop.GetTabType());
  }
  Button(PadButton::LeftShoulder);
  tabs.push_back(shop.GetTabType());
  // Character, equipment, potions: the shoulders stop at the ends.
  EXPECT_EQ(tabs, (std::vector<int>{1, 2, 2, 2, 1}));
  // Back to the character tab, whose rows posCharacter follows. The fourth press shows that this
  // cursor too stops at its last row, 3.
  shop.ClickCharTab();
  Frames(1);
  for (int want : {1, 2, 3, 3}) {
    Button(PadButton::DpadDown);
    EXPECT_EQ(shop.posCharacter, want);
  }
  Button(PadButton::B);
  EXPECT_FALSE(gm.windows->objShop->ActiveSelf()) << "B closes the shop as Escape does";
}

}  // namespace
}  // namespace pellmoor::testing

namespace pellmoor::testing {
namespace {

TEST_F(PlayPadTest, TheOptionsCursorWalksItsRowsAndSwitchesThem) {
  Hand(0, 0);
  GameManager& gm = Start();
  PastTitle();
  Plug();
  // The options open on top of the pause menu, so two cursors exist at once. The last check needs
  // this: the presses may move only the upper one.
  gm.windows->ActivePause();
  gm.windows->OpenOption();
  OptionManager* options = OptionManager::Instance();
  ASSERT_NE(options, nullptr);
  ASSERT_TRUE(options->IsOpend());
  // Selects a known page, so that one step down lands on the sound row.
  options->ChangeMenu(0);
  Button(PadButton::DpadDown);
  EXPECT_EQ(options->posOption, 1) << "the sound row";
  // The sound starts switched on, so the first switch must give 0 and the second 1.
  Button(PadButton::DpadRight);  // off
  EXPECT_EQ(options->optionSFX, 0);
  Press(Key::Left);  // on again, by the arrow key
  EXPECT_EQ(options->optionSFX, 1);
  Button(PadButton::DpadUp);
  Button(PadButton::DpadUp);
  EXPECT_EQ(options->posOption, 0) << "the cursor stops at the first row";
  EXPECT_EQ(gm.posPauseMenu, 0) << "the pause cursor under the window stays";
}

}  // namespace
}  // namespace pellmoor::testing
