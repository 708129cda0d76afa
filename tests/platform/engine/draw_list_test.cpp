// The draw list's order: world before UI, then major depth, then minor depth, then the order of
// collection; and what it leaves out because it cannot reach the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/engine/Render.h"

namespace pellmoor::testing {
namespace {

// The order as a plain comparison of the commands gives it.
std::vector<const DrawCommand*> ReferenceOrder(const DrawList& list) {
  std::vector<const DrawCommand*> out;
  for (const DrawCommand& c : list.Commands())
    if (!list.OffScreen(c)) out.push_back(&c);
  std::stable_sort(out.begin(), out.end(), [](const DrawCommand* a, const DrawCommand* b) {
    if (a->pass != b->pass) return a->pass < b->pass;
    if (a->depthMajor != b->depthMajor) return a->depthMajor < b->depthMajor;
    return a->depthMinor < b->depthMinor;
  });
  return out;
}

DrawCommand& AddAt(DrawList& list, Vec2 centre, Vec2 size = {10, 10}) {
  DrawCommand& d = list.Add();
  d.kind = DrawKind::Rect;
  d.center = centre;
  d.size = size;
  return d;
}

// Lists of every shape a frame has: few distinct depths shared by many commands, depths all different,
// negative and positive zero, negative and fractional depths, both passes mixed in collection order.
TEST(DrawListTest, SortsAsThePlainComparison) {
  std::mt19937 rng(5);
  const float shared[] = {-0.0f, 0.0f, 1, 2, -3, 10, 0.5f, -10.25f, 1e-6f, -1e-6f, 1000, -1000};
  for (int round = 0; round < 300; ++round) {
    DrawList list;
    const int n = 1 + static_cast<int>(rng() % 700);
    const bool fewDepths = round % 3 != 0;
    for (int i = 0; i < n; ++i) {
      DrawCommand& d = AddAt(list, {0, 0});
      d.pass = rng() % 3 == 0 ? DrawPass::World : DrawPass::Ui;
      auto depth = [&] {
        if (fewDepths) return shared[rng() % std::size(shared)];
        return std::uniform_real_distribution<float>(-50, 50)(rng);
      };
      d.depthMajor = depth();
      d.depthMinor = rng() % 2 ? 0.0f : depth();
    }
    list.Sort();
    const std::vector<const DrawCommand*> want = ReferenceOrder(list);
    ASSERT_EQ(list.Sorted(), want) << "round " << round << ", " << n << " commands";
    ASSERT_EQ(list.Sorted().size(), static_cast<std::size_t>(n)) << "all of them are on the screen";
  }
}

TEST(DrawListTest, SortingAgainAfterClearingStartsAfresh) {
  DrawList list;
  for (int i = 0; i < 50; ++i) AddAt(list, {0, 0}).depthMajor = static_cast<float>(i % 5);
  list.Sort();
  list.Clear();
  DrawCommand& back = AddAt(list, {0, 0});
  back.depthMajor = -1;
  DrawCommand& front = AddAt(list, {0, 0});
  front.depthMajor = -2;
  list.Sort();
  ASSERT_EQ(list.Sorted().size(), 2u);
  EXPECT_EQ(list.Sorted()[0], &front);
  EXPECT_EQ(list.Sorted()[1], &back);
}

// Pictures and rectangles are left out exactly when the renderer would not draw them: the circle around
// the quad (which holds it at any turn) wholly outside the screen, no alpha or no size; through the
// camera of their own pass.
TEST(DrawListTest, LeavesOutWhatCannotReachTheScreen) {
  struct Case {
    const char* name;
    Vec2 centre, size;
    float alpha;
    DrawPass pass;
    bool shown;
    Vec2 worldCamera{0, 0};
  };
  const float half = 0.5f * std::sqrt(2.0f) * 100;  // reach of a 100 x 100 quad
  const Case cases[] = {
      {"in the middle", {0, 0}, {100, 100}, 1, DrawPass::World, true},
      {"just touching the right edge", {640 + half - 0.5f, 0}, {100, 100}, 1, DrawPass::World, true},
      {"just past the right edge", {640 + half + 0.5f, 0}, {100, 100}, 1, DrawPass::World, false},
      {"past the left edge", {-640 - half - 1, 0}, {100, 100}, 1, DrawPass::Ui, false},
      {"past the top", {0, 360 + half + 1}, {100, 100}, 1, DrawPass::Ui, false},
      {"past the bottom", {0, -360 - half - 1}, {100, 100}, 1, DrawPass::World, false},
      {"mirrored and touching", {-640 - half + 1, 0}, {-100, 100}, 1, DrawPass::World, true},
      {"clear", {0, 0}, {100, 100}, 0, DrawPass::World, false},
      {"no width", {0, 0}, {0, 100}, 1, DrawPass::World, false},
      {"the world camera's, not the UI's", {2000, 0}, {100, 100}, 1, DrawPass::Ui, false, {2000, 0}},
      {"the world camera over it", {2000, 0}, {100, 100}, 1, DrawPass::World, true, {2000, 0}},
  };
  for (const Case& c : cases) {
    DrawList list;
    list.worldCamera = c.worldCamera;
    DrawCommand& d = AddAt(list, c.centre, c.size);
    d.pass = c.pass;
    d.color.a = c.alpha;
    list.Sort();
    EXPECT_EQ(list.Sorted().size(), c.shown ? 1u : 0u) << c.name;
    EXPECT_EQ(list.Commands().size(), 1u) << c.name << ": the command itself stays";
  }
}

// A text goes only when it is far outside: its printed size measures its lines, not every pixel of
// outline, shadow and glyph, and a wrapped text may hold more lines than measured.
TEST(DrawListTest, KeepsTextsThatMightShow) {
  const TextRun run{"Progress", {}};
  auto text = [&](DrawList& list, Vec2 centre, float maxWidth) -> DrawCommand& {
    DrawCommand& d = AddAt(list, centre, {120, 24});
    d.kind = DrawKind::Text;
    d.runs = &run;
    d.runCount = 1;
    d.fontSize = 20;
    d.maxWidth = maxWidth;
    return d;
  };
  struct Case {
    const char* name;
    Vec2 centre;
    float maxWidth;
    bool shown;
  };
  const Case cases[] = {
      {"on the screen", {0, 0}, 0, true},
      {"its box just past the right edge", {640 + 62, 0}, 0, true},
      {"far past the right edge", {640 + 200, 0}, 0, false},
      {"far below", {0, -360 - 200}, 0, false},
      {"wrapped, far past the edge", {640 + 200, 0}, 100, true},
  };
  for (const Case& c : cases) {
    DrawList list;
    text(list, c.centre, c.maxWidth);
    list.Sort();
    EXPECT_EQ(list.Sorted().size(), c.shown ? 1u : 0u) << c.name;
  }
  DrawList list;
  text(list, {0, 0}, 0).runCount = 0;
  list.Sort();
  EXPECT_TRUE(list.Sorted().empty()) << "a text of nothing";
}

}  // namespace
}  // namespace pellmoor::testing
