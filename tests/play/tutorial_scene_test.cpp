// The tutorial windows on the real play scene: each opens once per installation, pauses or refuses as its
// rules say, and closes with its special cases, by the keyboard, a controller or its own buttons.
#include <gtest/gtest.h>

#include <string>

#include "frontend/PlayPad.h"
#include "platform/ui/Button.h"
#include "play/GameSceneFixture.h"
#include "play/PlayTutorials.h"

namespace pellmoor::testing {
namespace {

// Covers one path by itself: a tip raised by a game event rather than by its own open method, then
// closed from the keyboard. The tables further down drive the open and close methods directly.
class TutorialSceneTest : public GameSceneFixture {
 protected:
  PlayTutorials& Tutorials() { return *Gm().tutorials; }
  // A fresh installation on stage 1, past the title, the run under way.
  GameManager& Fresh() {
    // The flags have to be cleared before Start, because a starting game takes them from the saved
    // state.
    SeeTutorials(false);
    Hand(0, 0);
    GameManager& gm = Start();
    PastTitle();
    return gm;
  }
};

TEST_F(TutorialSceneTest, ReturnClosesATipOpenedByAMeeting) {
  GameManager& gm = Fresh();
  // Setting the flag by hand makes the start tutorial count as seen without its window opening and
  // pausing the run.
  Tutorials().tutorialStart = 1;
  gm.SetState(GameState::PLAY);
  // The argument is the monster level. 3 is high enough for the tip, while a knockback at level 1
  // shows nothing.
  Tutorials().OnKnockback(3);
  Frames(1);
  SceneObject& air = Find("/UIRoot/TipAir");
  ASSERT_TRUE(air.ActiveSelf());
  EXPECT_EQ(gm.gameState, GameState::PAUSE);
  Press(Key::Return);
  EXPECT_FALSE(air.ActiveSelf());
  EXPECT_EQ(gm.gameState, GameState::PLAY);
}

}  // namespace
}  // namespace pellmoor::testing

namespace pellmoor::testing {
namespace {

// Every window by its rules: whether it pauses, whether it refuses once the run has stopped.
struct Rule {
  const char* path;
  void (PlayTutorials::*open)();
  // Points at the in-memory flag, 0 for unseen and 1 for seen. The same value is stored under key,
  // so a check has to look at both places.
  int PlayTutorials::*flag;
  const char* key;
  // A pausing window puts the game into PAUSE and sets the time scale to 0. The others leave both
  // as they were.
  bool pauses;
  // A refusing window stays shut in GAMEOVER, BREAKTIME and PAUSE and keeps its flag at 0, so it
  // can still be shown later. SHOP, GETARTIFACT and CLEAR do not stop it.
  bool refuses;
};
// HideAll walks this table too, so a window left out of it would go untested here and would also
// stay up from one case to the next.
const Rule kRules[] = {
    {"TutorialStart", &PlayTutorials::ActiveTutorialStart, &PlayTutorials::tutorialStart, "tutorialStart",
     true, false},
    {"TipCharacterUp", &PlayTutorials::ActiveTutorialCharacter, &PlayTutorials::tutorialCharacter,
     "tutorialCharacter", true, true},
    {"TipItemUp", &PlayTutorials::ActiveTutorialItem, &PlayTutorials::tutorialItem, "tutorialItem", true,
     true},
    {"TipAbility", &PlayTutorials::ActiveTutorialTipAbility, &PlayTutorials::tutorialTipAbility,
     "tutorialTipAbility", true, true},
    {"TipPotion", &PlayTutorials::ActiveTutorialTipPotion, &PlayTutorials::tutorialTipPotion,
     "tutorialTipPotion", true, true},
    {"TipAngel", &PlayTutorials::ActiveTutorialTipAngel, &PlayTutorials::tutorialTipAngel, "tutorialTipAngel",
     true, true},
    {"TipAir", &PlayTutorials::ActiveTutorialTipAir, &PlayTutorials::tutorialTipAir, "tutorialTipAir", true,
     true},
    {"TipChest", &PlayTutorials::ActiveTutorialTipChest, &PlayTutorials::tutorialTipChest, "tutorialTipChest",
     true, true},
    {"TipTooltip", &PlayTutorials::ActiveTutorialTipTooltip, &PlayTutorials::tutorialTipTooltip,
     "tutorialTipTooltip", false, false},
    {"TipShop", &PlayTutorials::ActiveTutorialTipShop, &PlayTutorials::tutorialTipShop, "tutorialTipShop",
     true, false},
    {"TipDeco", &PlayTutorials::ActiveTutorialTipDeco, &PlayTutorials::tutorialTipDeco, "tutorialTipDeco",
     true, true},
    {"TipCharge", &PlayTutorials::ActiveTutorialTipCharge, &PlayTutorials::tutorialTipCharge,
     "tutorialTipCharge", true, true},
    {"TipSpecial", &PlayTutorials::ActiveTutorialTipSpecial, &PlayTutorials::tutorialTipSpecial,
     "tutorialTipSpecial", true, true},
    {"Viral1", &PlayTutorials::ActiveTutorialViral1, &PlayTutorials::tutorialViral1, "tutorialViral1", true,
     false},
    {"Viral2", &PlayTutorials::ActiveTutorialViral2, &PlayTutorials::tutorialViral2, "tutorialViral2", true,
     false},
    {"Viral3", &PlayTutorials::ActiveTutorialViral3, &PlayTutorials::tutorialViral3, "tutorialViral3", false,
     false},
};

class TutorialRules : public GameSceneFixture {
 protected:
  PlayTutorials& T() { return *Gm().tutorials; }
  // Tests call this once per case to get a new game with unseen flags. A test that needs the flags
  // to survive a restart must call Hand and Start itself.
  GameManager& Fresh(int slot = 0) {
    SeeTutorials(false);
    Hand(slot, 0);
    GameManager& gm = Start();
    PastTitle();
    return gm;
  }
  bool Up(const char* path) { return Find(std::string("/UIRoot/") + path).ActiveSelf(); }
  // Hides the windows directly instead of through their close methods, so no reward, follow-up
  // window or state change comes with it. The time scale is put back by hand because a pausing
  // window leaves it at 0. Flags, game state and the shop window are not touched.
  void HideAll() {
    for (const Rule& r : kRules) Find(std::string("/UIRoot/") + r.path).SetActive(false);
    engine().GetTime().SetTimeScale(1);
  }
};

// Runs all 16 windows through 7 states, 112 combinations, within one game. Everything an opening
// changes is therefore reset inside the loop.
TEST_F(TutorialRules, EachWindowPausesOrRefusesInEachPlayStateAsItsRuleSays) {
  Fresh();
  const GameState states[] = {GameState::PLAY,      GameState::SHOP,  GameState::GAMEOVER,
                              GameState::BREAKTIME, GameState::PAUSE, GameState::GETARTIFACT,
                              GameState::CLEAR};
  for (const Rule& r : kRules)
    for (GameState s : states) {
      SCOPED_TRACE(std::string(r.path) + " in " + std::string(GameStateName(s)));
      HideAll();
      // Without this reset a refused opening would still read 1 from the state before it, and the
      // flag check would fail.
      T().*r.flag = 0;
      // Comes after HideAll and before the opening, since the previous pausing window left the
      // game in PAUSE, where many windows refuse.
      Gm().SetState(s);
      (T().*r.open)();
      // TipAir, for example, opens in SHOP but is refused in PAUSE, while TipShop opens in both
      // because its rule does not refuse.
      const bool refused =
          r.refuses && (s == GameState::GAMEOVER || s == GameState::BREAKTIME || s == GameState::PAUSE);
      EXPECT_EQ(Up(r.path), !refused);
      EXPECT_EQ(T().*r.flag, refused ? 0 : 1);
      EXPECT_EQ(SecurePrefs::GetInt(r.key, 0), refused ? 0 : 1) << "stored as a global key";
      // Resetting the member above does not reach the store, so the key is cleared separately for
      // the next round.
      SecurePrefs::SetInt(r.key, 0);
      if (refused) {
        EXPECT_EQ(Gm().gameState, s);
        continue;
      }
      // TipAir opened in SHOP must give PAUSE and time scale 0; TipTooltip opened there must leave
      // SHOP and 1.
      EXPECT_EQ(Gm().gameState, r.pauses ? GameState::PAUSE : s);
      EXPECT_EQ(engine().GetTime().TimeScale(), r.pauses ? 0 : 1);
    }
  HideAll();
}

// Opens and closes each window through its methods and compares the state before the opening with
// the one after the closing. All cases share one game, so the loop rebuilds the starting
// conditions each time.
TEST_F(TutorialRules, ClosingGivesTheRunBackWithEachWindowsOwnEnding) {
  GameManager& gm = Fresh();
  struct Case {
    const char* path;
    void (PlayTutorials::*open)();
    void (PlayTutorials::*close)();
    // The state set before opening and the one expected after closing. They differ where closing
    // leads on to another window, as with TutorialStart and TipShop.
    GameState openedIn, after;
    const char* thenShown;  // a window that follows, or null
  };
  const Case cases[] = {
      // The start tutorial hands over to the charged attack tip.
      {"TutorialStart", &PlayTutorials::ActiveTutorialStart, &PlayTutorials::DeactiveTutorialStart,
       GameState::PLAY, GameState::PAUSE, "TipCharge"},
      {"TipCharge", &PlayTutorials::ActiveTutorialTipCharge, &PlayTutorials::DeactiveTutorialTipCharge,
       GameState::PLAY, GameState::PLAY, nullptr},
      // The shop tip opens the shop over the game over.
      {"TipShop", &PlayTutorials::ActiveTutorialTipShop, &PlayTutorials::DeactiveTutorialShop,
       GameState::GAMEOVER, GameState::SHOP, "Shop"},
      // A reward prompt of a game over goes back to the game over, not to play.
      {"Viral1", &PlayTutorials::ActiveTutorialViral1, &PlayTutorials::DeactiveTutorialViral1,
       GameState::GAMEOVER, GameState::GAMEOVER, nullptr},
      // The ability tip of the shop goes back to the shop.
      {"TipAbility", &PlayTutorials::ActiveTutorialTipAbility, &PlayTutorials::DeactiveTutorialTipAbility,
       GameState::SHOP, GameState::SHOP, nullptr},
      // Windows that never paused only hide.
      {"Viral3", &PlayTutorials::ActiveTutorialViral3, &PlayTutorials::DeactiveTutorialViral3,
       GameState::SHOP, GameState::SHOP, nullptr},
      {"TipTooltip", &PlayTutorials::ActiveTutorialTipTooltip, &PlayTutorials::DeactiveTutorialTipTooltip,
       GameState::SHOP, GameState::SHOP, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HideAll();
    // The shop is not in kRules, so HideAll leaves it alone. The TipShop case opens it, and it
    // must be gone before the next case.
    gm.windows->objShop->SetActive(false);
    SeeTutorials(false);
    // SeeTutorials changes the saved flags; the running game sees that after Load, as no new game
    // is started here.
    gm.tutorials->Load();
    gm.SetState(c.openedIn);
    (T().*c.open)();
    ASSERT_TRUE(Up(c.path));
    (T().*c.close)();
    EXPECT_FALSE(Up(c.path));
    // Viral1 shows that the earlier state is remembered: GAMEOVER becomes PAUSE while the window
    // is up and must come back as GAMEOVER, not PLAY.
    EXPECT_EQ(gm.gameState, c.after);
    if (c.thenShown) {
      EXPECT_TRUE(Up(c.thenShown));
    }
    // When TipCharge follows, it pauses in its turn and the time scale rightly stays 0. The shop
    // does not hold time, so it is checked like a plain closing.
    if (!c.thenShown || std::string(c.thenShown) == "Shop") {
      EXPECT_EQ(engine().GetTime().TimeScale(), 1);
    }
  }
  HideAll();
  gm.windows->objShop->SetActive(false);
}

TEST_F(TutorialRules, EscapeClosesTheChainsWindowsInItsOrderAndTheControllersBClosesTheRest) {
  GameManager& gm = Fresh();
  // This is the order in which Escape must close them, which differs from the order of kRules.
  const char* order[] = {"TutorialStart", "TipDeco", "TipAngel",  "TipAir",
                         "TipChest",      "TipShop", "TipTooltip"};
  // All seven are shown at once without their open methods, so every press has several windows to
  // choose from.
  for (const char* p : order) Find(std::string("/UIRoot/") + p).SetActive(true);
  for (std::size_t i = 0; i < std::size(order); ++i) {
    // A closing changes the state, for instance to SHOP after TipShop, so each press starts again
    // from PAUSE.
    gm.SetState(GameState::PAUSE);
    Press(Key::Escape);
    // After the press with i = 2 the first three are down and TipAir to TipTooltip are still up.
    // This catches a wrong order as well as one press closing two windows.
    for (std::size_t j = 0; j < std::size(order); ++j)
      EXPECT_EQ(Up(order[j]), j > i) << order[j] << " after " << i;
  }
  HideAll();
  // Closing TipShop opened the shop, which HideAll does not hide.
  gm.windows->objShop->SetActive(false);
  gm.SetState(GameState::PLAY);
  // A window outside the chain closes with B or Escape too, without its reward.
  events_.pad.Plug();
  // Gives the game a frame with the pad plugged in before a button goes down.
  Frames(1);
  T().tutorialViral2 = 0;
  gm.SetState(GameState::GAMEOVER);
  T().ActiveTutorialViral2();
  const int gems = Hero().GetGem();
  // Press and release fall in separate frames, so the game sees the button go down and come up
  // again.
  events_.pad.SetButton(PadButton::B, true);
  Frames(1);
  events_.pad.SetButton(PadButton::B, false);
  Frames(1);
  EXPECT_FALSE(Up("Viral2"));
  EXPECT_EQ(gm.gameState, GameState::GAMEOVER);
  // B dismisses the prompt without paying; its own button would have given 3 gems.
  EXPECT_EQ(Hero().GetGem(), gems);
}

TEST_F(TutorialRules, TheRewardPromptsOpenAtAGameOverPastTheirMonsterLevelsOnce) {
  struct Case {
    int level;
    bool viral1Seen;
    const char* shown;  // null: none
  };
  // The rows sit on both sides of the limits: Viral1 needs level 5 or more, Viral2 level 12 or
  // more and Viral1 already seen. At level 12 with nothing seen, Viral1 therefore comes first.
  const Case cases[] = {{4, false, nullptr},
                        {5, false, "Viral1"},
                        {12, false, "Viral1"},
                        {11, true, nullptr},
                        {12, true, "Viral2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    GameManager& gm = Fresh();
    T().tutorialViral1 = c.viral1Seen ? 1 : 0;
    gm.SetMonsterLevel(c.level);
    gm.SetState(GameState::PLAY);
    Frames(2);
    EXPECT_FALSE(Up("Viral1")) << "only in a game over";
    gm.SetState(GameState::GAMEOVER);
    // The prompt appears while a frame runs in GAMEOVER, so the state change needs a frame after
    // it.
    Frames(1);
    EXPECT_EQ(Up("Viral1"), c.shown && std::string(c.shown) == "Viral1");
    EXPECT_EQ(Up("Viral2"), c.shown && std::string(c.shown) == "Viral2");
    if (!c.shown) continue;
    // The prompt's button gives its gems as pick-ups and the game over goes on; past level 11 the
    // second prompt follows the first in a later frame.
    const int gems = Hero().GetGem();
    // Viral1 gives 1 gem and Viral2 gives 3. In the level 12 case with nothing seen both are
    // collected, 1 + 3 = 4.
    int given = std::string(c.shown) == "Viral1" ? 1 : 3;
    Press(Key::Return);
    EXPECT_FALSE(Up(c.shown));
    if (c.level > 11 && !c.viral1Seen) {
      EXPECT_TRUE(Up("Viral2"));
      Press(Key::Return);
      given += 3;
    }
    EXPECT_FALSE(Up("Viral2"));
    EXPECT_EQ(gm.gameState, GameState::GAMEOVER);
    // The gems are pick-ups that take time to reach the hero, so the count is compared after 200
    // frames.
    Frames(200);
    EXPECT_EQ(Hero().GetGem(), gems + given);
  }
}

TEST_F(TutorialRules, ThePotionTipComesOnceForAHitThatLeavesTheHeroLowButAlive) {
  struct Case {
    int hpBefore, damage;
    bool tip;
  };
  // HP 50 left: the tip; 0 (death): none; 100 or more left: none.
  const Case cases[] = {{150, 100, true}, {60, 60, false}, {300, 100, false}, {100, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("hp " + std::to_string(c.hpBefore) + " hit " + std::to_string(c.damage));
    GameManager& gm = Fresh();
    T().tutorialStart = 1;
    gm.SetState(GameState::PLAY);
    // With a maximum of 1000, the third case leaves 200 HP, a fifth of the whole, and still gets
    // no tip: the limit is a fixed amount of HP, not a share. The last case leaves 99, just under
    // it.
    Hero().SetHPMax(1000);
    Hero().SetCurHP(c.hpBefore - c.damage);
    // No monster is involved. The test lowers the HP itself and reports what is left, as the tip
    // depends on the remaining HP and not on the damage.
    T().OnHeroHit(Hero().GetCurHP());
    Frames(1);
    EXPECT_EQ(Up("TipPotion"), c.tip);
    if (!c.tip) continue;
    // Its button drinks a potion as the potion button does.
    const int potions = Hero().GetHPPotion();
    Press(Key::Return);
    EXPECT_FALSE(Up("TipPotion"));
    EXPECT_EQ(gm.gameState, GameState::PLAY);
    // A hero without potions has nothing to drink, so the count is compared when there was at
    // least one.
    if (potions > 0) {
      EXPECT_EQ(Hero().GetHPPotion(), potions - 1);
    }
    // Shown once: the next low hit shows nothing.
    T().OnHeroHit(10);
    Frames(1);
    EXPECT_FALSE(Up("TipPotion"));
  }
}

TEST_F(TutorialRules, TheFlagsAreSharedByTheSlotsSoEachWindowIsSeenOncePerInstallation) {
  GameManager& first = Fresh(0);
  first.SetState(GameState::PLAY);
  first.tutorials->OnKnockback(5);
  Frames(1);
  EXPECT_TRUE(Up("TipAir"));
  Press(Key::Escape);
  // The same installation, another slot: the tip is not shown again.
  Hand(2, 0);
  // Started without Fresh, which would clear the flags that this part needs to keep.
  GameManager& other = Start();
  PastTitle();
  EXPECT_EQ(other.tutorials->tutorialTipAir, 1);
  other.SetState(GameState::PLAY);
  other.tutorials->OnKnockback(5);
  Frames(1);
  EXPECT_FALSE(Up("TipAir"));
  // A monster knocked back on the first monster level teaches nothing yet.
  SecurePrefs::SetInt("tutorialTipAir", 0);
  // Brings the cleared key into the running game. With the flag at 0 again, the tip staying away
  // below can be put down to the monster level.
  other.tutorials->Load();
  other.tutorials->OnKnockback(1);
  Frames(1);
  EXPECT_FALSE(Up("TipAir"));
}

TEST_F(TutorialRules, TheFirstSpecialItemShowsItsTipInsteadOfTheMessage) {
  GameManager& gm = Fresh();
  T().tutorialStart = 1;
  gm.SetState(GameState::PLAY);
  gm.drops->SetSpecialItem("item1_mushroom");
  // No frame is run first: the tip has to be up by the time SetSpecialItem returns.
  EXPECT_TRUE(Up("TipSpecial"));
  EXPECT_EQ(gm.gameState, GameState::PAUSE);
  Press(Key::Return);
  EXPECT_FALSE(Up("TipSpecial"));
  gm.drops->SetSpecialItem("item2_scroll");
  EXPECT_FALSE(Up("TipSpecial")) << "the second is only announced";
}

TEST_F(TutorialRules, TheStorePromptOpensTheEditionsPageAfterTheFirstStagesShare) {
  GameManager& gm = Fresh();
  gm.SetState(GameState::PLAY);
  T().OnShareClosed();
  ASSERT_TRUE(Up("Viral3"));
  EXPECT_EQ(gm.gameState, GameState::PLAY) << "it does not pause";
  Press(Key::Return);
  EXPECT_FALSE(Up("Viral3"));
  EXPECT_EQ(events_.lastAddress, std::string(T().StorePage()));
  // Two empty strings would satisfy the comparison above, so the address must also have content.
  EXPECT_FALSE(events_.lastAddress.empty());
}

TEST_F(TutorialRules, TheGoControlShowsTheStartTutorialOnAFreshInstallationOnly) {
  for (const bool fresh : {true, false}) {
    SCOPED_TRACE(fresh ? "fresh" : "taught");
    // The second round leaves the flags alone and so starts with the start tutorial stored as seen
    // by the first. Fresh already goes past the title; the other branch does that on the next
    // line.
    GameManager& gm = fresh ? Fresh() : (Hand(0, 0), Start());
    if (!fresh) PastTitle();
    Press(Key::Z);
    EXPECT_EQ(Up("TutorialStart"), fresh);
    if (!fresh) continue;
    EXPECT_EQ(gm.gameState, GameState::PAUSE);
    for (const char* part : {"Move", "Potion", "Shop", "Skill", "Key", "Record"})
      EXPECT_TRUE(Find(std::string("/UIRoot/TutorialStart/") + part).ActiveSelf()) << part;
    // Closing the start tutorial brings up TipCharge, which pauses again, so it takes a second
    // Return to reach PLAY.
    Press(Key::Return);
    EXPECT_TRUE(Up("TipCharge")) << "the charged attack follows";
    Press(Key::Return);
    EXPECT_EQ(gm.gameState, GameState::PLAY);
    EXPECT_EQ(engine().GetTime().TimeScale(), 1);
  }
}

}  // namespace
}  // namespace pellmoor::testing
