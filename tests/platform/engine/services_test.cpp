/*
 * Exercises four engine services through their public calls: random ranges, locale-to-language
 * mapping, a replaceable clock and per-frame input state. The tests share no objects. The input
 * test depends on call order: it feeds device events by hand, reads the result in the same frame,
 * then calls BeginFrame to expire edges and advance touch phases.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"

namespace pellmoor {
namespace {

TEST(RandomTest, IntegerRangesExcludeTheUpperEndAndCollapseWhenNarrow) {
  Random r(42);
  std::set<int> seen;
  // The chance of missing one of five values in 2000 even draws is negligible, so the set shows
  // both that 0 to 4 occur and that 5 does not.
  for (int i = 0; i < 2000; ++i) seen.insert(r.Range(0, 5));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
  // Empty and reversed ranges give back the first argument, so Range(7, 2) is 7; Range(3, 4) holds
  // only 3 because 4 is excluded.
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(r.Range(3, 3), 3);
    EXPECT_EQ(r.Range(3, 4), 3);
    EXPECT_EQ(r.Range(7, 2), 7);
  }
  std::set<int> negative;
  for (int i = 0; i < 500; ++i) negative.insert(r.Range(-2, 1));
  EXPECT_EQ(negative, (std::set<int>{-2, -1, 0}));
}

TEST(RandomTest, RealRangesIncludeBothEndsAndSeedsRepeat) {
  Random a(9), b(9);
  float lo = 1, hi = 0;
  for (int i = 0; i < 5000; ++i) {
    const float v = a.Range(0.0f, 1.0f);
    // One draw from each generator per pass keeps the two sequences in step; ASSERT stops at the
    // first difference.
    ASSERT_EQ(v, b.Range(0.0f, 1.0f));
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
  EXPECT_EQ(a.Range(2.5f, 2.5f), 2.5f);
}

TEST(ApplicationTest, LocalesMapToTheGamesLanguageNames) {
  // The region decides between the Chinese variants, with bare zh as its own case; an encoding
  // suffix such as .UTF-8 does not matter, and C falls to English.
  const std::pair<const char*, const char*> cases[] = {{"de_DE.UTF-8", "German"},
                                                       {"pt_BR", "Portuguese"},
                                                       {"es_ES", "Spanish"},
                                                       {"it_IT", "Italian"},
                                                       {"ru_RU.UTF-8", "Russian"},
                                                       {"ko_KR", "Korean"},
                                                       {"ja_JP", "Japanese"},
                                                       {"zh_CN.UTF-8", "ChineseSimplified"},
                                                       {"zh_TW", "ChineseTraditional"},
                                                       {"zh_HK", "ChineseTraditional"},
                                                       {"zh", "Chinese"},
                                                       {"vi_VN", "Vietnamese"},
                                                       {"tr_TR", "Turkish"},
                                                       {"fr_FR", "French"},
                                                       {"en_US.UTF-8", "English"},
                                                       {"C", "English"},
                                                       {"", "English"}};
  for (const auto& [locale, language] : cases)
    EXPECT_EQ(Application::LanguageFromLocale(locale), language) << locale;
}

TEST(ApplicationTest, ClockIsInjectable) {
  Application app;
  app.SetClock([] { return LocalDateTime{2027, 2, 6, 12, 0, 0, 6}; });
  EXPECT_EQ(app.Now().month, 2);
  EXPECT_EQ(app.Now().day, 6);
}

TEST(InputTest, EdgesLastOneFrameAndTouchesCarryPhases) {
  Input in;
  in.SetKey(Key::Escape, true);
  EXPECT_TRUE(in.KeyDown(Key::Escape));
  // A new frame drops the down edge but leaves the key held until SetKey reports its release.
  in.BeginFrame();
  EXPECT_FALSE(in.KeyDown(Key::Escape));
  EXPECT_TRUE(in.KeyHeld(Key::Escape));
  in.SetKey(Key::Escape, false);
  EXPECT_TRUE(in.KeyUp(Key::Escape));

  // A tap between two frames is seen as pressed and released in the next one, then forgotten.
  in.BeginFrame();
  in.SetKey(Key::Return, true);
  in.SetKey(Key::Return, false);
  EXPECT_TRUE(in.KeyDown(Key::Return));
  EXPECT_TRUE(in.KeyUp(Key::Return));
  EXPECT_FALSE(in.KeyHeld(Key::Return));
  in.BeginFrame();
  EXPECT_FALSE(in.KeyDown(Key::Return));
  EXPECT_FALSE(in.KeyUp(Key::Return));

  in.TouchDown(0, {10, 20});
  in.TouchDown(3, {-5, 0});
  ASSERT_EQ(in.TouchCount(), 2u);
  EXPECT_EQ(in.Touches()[1].phase, TouchPhase::Began);
  EXPECT_TRUE(in.PointerPressed());
  in.BeginFrame();
  EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Stationary);
  in.TouchMove(3, {5, 0});
  EXPECT_EQ(in.Touches()[1].phase, TouchPhase::Moved);
  // The finger went from x = -5 to x = 5, hence a delta of 10.
  EXPECT_FLOAT_EQ(in.Touches()[1].delta.x, 10);
  in.TouchUp(0, {10, 20});
  EXPECT_EQ(in.Touches()[0].phase, TouchPhase::Ended);
  EXPECT_FALSE(in.PointerPressed());
  // An ended touch stays listed until this call; then finger 3 moves from index 1 to index 0, so
  // an index does not identify a finger across frames.
  in.BeginFrame();
  ASSERT_EQ(in.TouchCount(), 1u);
  EXPECT_EQ(in.Touches()[0].fingerId, 3);

  in.SetPadConnected(true);
  in.SetPadButton(PadButton::A, true);
  EXPECT_TRUE(in.PadDown(PadButton::A));
  in.SetPadConnected(false);  // unplugged: nothing stays held
  EXPECT_FALSE(in.PadHeld(PadButton::A));
}

}  // namespace
}  // namespace pellmoor
