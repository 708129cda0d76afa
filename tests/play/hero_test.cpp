// The hero on a small play scene: go and stop, the speed buttons and the run speed toggle, the idle frames.
#include <gtest/gtest.h>

#include <cmath>

#include "play/WorldSceneFixture.h"
#include "play/WorldScroll.h"

namespace pellmoor::testing {
namespace {

class HeroTest : public WorldSceneTest {};

TEST_F(HeroTest, GoAndStopSwitchTheScrollAndTheHeroStateOnlyWhereAllowed) {
  Start();
  EXPECT_EQ(hero->GetState(), CharState::READY);
  EXPECT_FALSE(WorldScrolls()) << "no scrolling before the first move";
  SceneObject& strip = Find("/Stage/Land1");
  const float x0 = strip.LocalPosition().x;
  Frames(10);
  EXPECT_EQ(strip.LocalPosition().x, x0);

  hero->OnPressGo();
  EXPECT_EQ(hero->GetState(), CharState::MOVE);
  EXPECT_TRUE(WorldScrolls());
  Frames(10);
  EXPECT_LT(strip.LocalPosition().x, x0);

  // Stopping changes the state only; the world goes on until something stops the scrolling.
  hero->ClickGoStop();
  EXPECT_EQ(hero->GetState(), CharState::READY);
  EXPECT_TRUE(WorldScrolls());
  hero->CheckState();
  EXPECT_FALSE(WorldScrolls()) << "the standing hero's state check stops the world";
  const float x1 = strip.LocalPosition().x;
  Frames(10);
  EXPECT_EQ(strip.LocalPosition().x, x1);
  hero->ClickGoStop();
  EXPECT_EQ(hero->GetState(), CharState::MOVE);
  EXPECT_TRUE(WorldScrolls());

  struct Case {
    GameState state;
    CharState hero;
  } ignored[] = {{GameState::SHOP, CharState::MOVE},
                 {GameState::PAUSE, CharState::READY},
                 {GameState::PLAY, CharState::DEAD}};
  for (const Case& c : ignored) {
    gm->SetState(c.state);
    hero->SetState(c.hero);
    hero->ClickGoStop();
    EXPECT_EQ(hero->GetState(), c.hero) << static_cast<int>(c.state);
  }
  gm->SetState(GameState::SHOP);
  hero->SetState(CharState::READY);
  hero->OnPressGo();
  EXPECT_EQ(hero->GetState(), CharState::READY) << "the go control does nothing in the shop";
  gm->SetState(GameState::PAUSE);
  hero->OnPressGo();
  EXPECT_EQ(hero->GetState(), CharState::MOVE) << "only the shop blocks the go control";
}

TEST_F(HeroTest, SpeedButtonsSetTheWorldSpeedsWriteTheSpeedKeyAndTintTheChosenButton) {
  Start();
  SceneObject& deco = SpawnDeco(400).Object();
  auto tint = [&](const char* name) {
    return Find(std::string("/Stage/MainUI/SpeedPanel/") + name).Get<Sprite>()->GetColor();
  };
  struct Case {
    const char* op;
    int saved;
    float ground, background;
    const char* chosen;
  } cases[] = {{"ClickSpeed1x", 7, 0.7f, 0.1f, "1xButton"},
               {"ClickSpeed2x", 10, 1.0f, 0.14285715f, "2xButton"},
               {"ClickSpeed3x", 15, 1.5f, 0.2142857f, "3xButton"}};
  for (const Case& c : cases) {
    // Through the operation names the scene's buttons are bound to.
    ASSERT_TRUE(hero->CallOperation(c.op)) << c.op;
    EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kSpeed, 0), c.saved);
    EXPECT_NEAR(land->scrollSpeed, c.ground, 1e-5);
    EXPECT_NEAR(maps->scrollSpeed, c.background, 1e-5);
    EXPECT_NEAR(gm->SpawnStep(), c.ground, 1e-5) << "the spawners advance by the new speed";
    EXPECT_NEAR(deco.Get<DecoManager>()->speed, c.ground, 1e-5) << "live decorations follow";
    for (const char* name : {"1xButton", "2xButton", "3xButton"})
      EXPECT_EQ(tint(name),
                std::string(name) == c.chosen ? CharacterManager::kActiveTint : CharacterManager::kIdleTint)
          << name;
  }
  // The run speed toggle doubles the 3x speed and its tick decides what the hero's check restores.
  gm->SpeedCheck();
  EXPECT_NEAR(land->scrollSpeed, 3.0f, 1e-5);
  EXPECT_NEAR(maps->scrollSpeed, 0.4285714f, 1e-5);
  hero->ClickSpeed1x();
  hero->SetSpeedCheck();
  EXPECT_NEAR(land->scrollSpeed, 3.0f, 1e-5);
  gm->SpeedCheck();
  hero->SetSpeedCheck();
  EXPECT_NEAR(land->scrollSpeed, 1.5f, 1e-5);
  EXPECT_EQ(SecurePrefs::GetInt(prefkeys::kSpeed, 0), 7) << "the key is written only";
}

TEST_F(HeroTest, TheHeroStartsFromTheSavedRunSpeedToggle) {
  SecurePrefs::SetInt(prefkeys::kSpeed, 7);
  SecurePrefs::SetInt(prefkeys::kSpeedCheck, 1);
  Start();
  EXPECT_NEAR(land->scrollSpeed, 3.0f, 1e-5) << "the saved 1x button does not come back";
  EXPECT_NEAR(gm->SpawnStep(), 3.0f, 1e-5);
}

TEST_F(HeroTest, TheStandingHeroAlternatesItsTwoIdleFrames) {
  Start();
  // The weapon and the shield bob with the two breathing frames (this small scene loads no pictures).
  SceneObject& weapon = Find("/Stage/Character/Weapon");
  SceneObject& shield = Find("/Stage/Character/Shield");
  const float up = 0.0f, down = -0.04f;
  auto frame = [&] { return weapon.LocalPosition().y; };
  // Count from a change to the first frame, when a new 0.3 s begins.
  for (int i = 0; i < 60 && frame() != down; ++i) Frames(1);
  for (int i = 0; i < 60 && frame() != up; ++i) Frames(1);
  ASSERT_EQ(frame(), up);
  std::vector<float> seen{up};
  for (int i = 0; i < 80; ++i) {
    Frames(1);
    if (seen.back() != frame()) seen.push_back(frame());
    EXPECT_EQ(shield.LocalPosition().y, frame() == up ? 0.23f : 0.19f);
  }
  // 80 frames are 1.33 s: a new frame every 0.3 s and a little, four changes.
  EXPECT_EQ(seen, (std::vector<float>{up, down, up, down, up}));
  EXPECT_EQ(weapon.LocalPosition().x, 0.3f) << "x is kept";

  Frames(20);  // into the second frame
  ASSERT_EQ(frame(), down);
  hero->Move();
  Frames(60);
  EXPECT_EQ(frame(), down) << "no idle frames while running";
  Find("/Stage/Shop").SetActive(true);
  hero->SetState(CharState::READY);
  Frames(60);
  EXPECT_EQ(frame(), down) << "nor behind the shop";
}

TEST_F(HeroTest, StopLeavesTheWorldScrollingAndTheMiniHpBarHidesAfterThreeSeconds) {
  Start();
  hero->Move();
  hero->Stop();
  EXPECT_EQ(hero->GetState(), CharState::READY);
  EXPECT_TRUE(WorldScrolls()) << "the caller stops the scrolling if it wants to";

  SceneObject& bar = engine().Scenes().Active()->Create("MiniHpBar", &Find("/Stage/Character"));
  bar.SetActive(false);
  hero->objMiniHpBar = &bar;
  hero->Hitted(30, false, 0);  // a hit shows the bar
  ASSERT_TRUE(bar.ActiveSelf());
  Frames(175);
  EXPECT_TRUE(bar.ActiveSelf());
  Frames(10);
  EXPECT_FALSE(bar.ActiveSelf());
}

}  // namespace
}  // namespace pellmoor::testing
