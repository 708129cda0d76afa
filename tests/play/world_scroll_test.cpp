// The world's scrollers on small scenes of their own: ground strips, background halves, texture layers and
// the little scene helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Particles.h"
#include "platform/engine/Render.h"
#include "play/LandManager.h"
#include "play/MapManager.h"
#include "play/Spin.h"
#include "play/UVScroll.h"
#include "play/Waterfall.h"
#include "play/WorldTypes.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {
namespace {

class WorldScrollTest : public EngineFixture {
 protected:
  // The scenes below name their components by type, so the world types have to be registered
  // before a case calls Load.
  WorldScrollTest() { RegisterWorldTypes(); }
};

// The Stage scale is 1/360, so one world unit is 360 stage units; positions are in stage units
// while scrollSpeed is in world units per second.
constexpr const char* kGround = R"({"objects": [
  {"name": "Stage", "scale": [0.0027777778, 0.0027777778, 1], "children": [
    {"name": "Land1", "position": [0, -260, 0]},
    {"name": "Land2", "position": [1295, -260, 0]},
    {"name": "LandManager", "components": [
      {"type": "LandManager", "Land1": "/Stage/Land1", "Land2": "/Stage/Land2", "scrollSpeed": 1.5}]}]}]})";

TEST_F(WorldScrollTest, GroundStripsLeapfrogWithoutAGapAndKeepTheScreenCovered) {
  Load(kGround);
  SceneObject& a = Find("/Stage/Land1");
  SceneObject& b = Find("/Stage/Land2");
  // Counts the jumps of Land1 alone: it moves left otherwise, so a larger x than the frame before
  // means a wrap.
  int wraps = 0;
  float lastA = a.LocalPosition().x;
  // Land1 wraps after about 1295 units and then every 2590, since it lands one strip behind the
  // other. In 20 s that happens near 1295, 3885, 6475 and 9065 units: four times.
  for (int frame = 0; frame < 60 * 20; ++frame) {
    Frames(1);
    const float xa = a.LocalPosition().x, xb = b.LocalPosition().x;
    if (xa > lastA) ++wraps;
    lastA = xa;
    // The strips are 1296 wide but stand 1295 apart, so they overlap by one unit and no gap opens
    // at the seam.
    EXPECT_NEAR(std::fabs(xa - xb), LandManager::kStripWidth, 0.05f) << "frame " << frame;
    // Each strip is 1296 wide: together they always reach from the left edge to the right edge.
    const float left = std::min(xa, xb) - 648, right = std::max(xa, xb) + 648;
    EXPECT_LE(left, -640) << "frame " << frame;
    EXPECT_GE(right, 640) << "frame " << frame;
    EXPECT_EQ(a.LocalPosition().y, -260);
  }
  // 1.5 world units per second are 540 stage units: 20 s move 10800 units, about 8 strip widths.
  EXPECT_GE(wraps, 4);
}

TEST_F(WorldScrollTest, AStripPastTheLeftEdgeJumpsBehindTheOther) {
  Load(kGround);
  SceneObject& a = Find("/Stage/Land1");
  SceneObject& b = Find("/Stage/Land2");
  a.SetLocalPosition({-1296, -260, 0});
  b.SetLocalPosition({-1, -260, 0});
  auto* land = Find("/Stage/LandManager").Get<LandManager>();
  // A step of zero time moves nothing, so only the wrap is seen: Land1 at -1296 goes to Land2's x
  // plus 1295, which is -1 + 1295 = 1294.
  land->Scroll(0);
  EXPECT_FLOAT_EQ(a.LocalPosition().x, -1 + 1295);
  EXPECT_FLOAT_EQ(b.LocalPosition().x, -1);
  // Moving by one frame at 1.5: 1.5 / 60 world units = 9 stage units.
  land->Scroll(1.0f / 60);
  EXPECT_NEAR(b.LocalPosition().x, -10, 1e-3);
  EXPECT_EQ(land->GetSpeed(), 1.5f);
  EXPECT_EQ(LandManager::Find(), land);
}

constexpr const char* kMaps = R"({"objects": [
  {"name": "Stage", "scale": [0.0027777778, 0.0027777778, 1], "children": [
    {"name": "Map1", "position": [0, 40, 20], "scale": [1280, 640, 1], "components": [{"type": "QuadRenderer"}]},
    {"name": "Map2", "position": [1280, 40, 20], "scale": [1280, 640, 1], "components": [{"type": "QuadRenderer"}]},
    {"name": "MapManager", "components": [
      {"type": "MapManager", "Map1": "/Stage/Map1", "Map2": "/Stage/Map2", "scrollSpeed": 0.2142857}]}]}]})";

TEST_F(WorldScrollTest, BackgroundHalvesStayOnePictureApartAndWrap) {
  Load(kMaps);
  SceneObject& m1 = Find("/Stage/Map1");
  SceneObject& m2 = Find("/Stage/Map2");
  Frames(1);
  EXPECT_LT(m1.LocalPosition().x, 0) << "the maps move left";
  bool wrapped = false;
  // At 77 units per second Map1 needs about 16.6 s to go 1280 units, so its jump to the right
  // falls inside the 30 s.
  for (int frame = 0; frame < 60 * 30; ++frame) {
    const float before = m1.LocalPosition().x;
    Frames(1);
    if (m1.LocalPosition().x > before) wrapped = true;
    const float x1 = m1.LocalPosition().x, x2 = m2.LocalPosition().x;
    EXPECT_NEAR(std::fabs(x1 - x2), 1280, 0.05f) << "frame " << frame;
    EXPECT_GE(std::min(x1, x2), -1280 - 1) << "frame " << frame;
    // The maps are 1280 wide, so these two checks ask that the left centre is at or left of 0 and
    // the right centre at or right of 0. With the fixed distance between them the pair then covers
    // -640 to 640.
    EXPECT_LE(std::min(x1, x2) - 640, -640);
    EXPECT_GE(std::max(x1, x2) + 640, 640);
    EXPECT_EQ(m2.LocalPosition().y, 40);
    EXPECT_EQ(m2.LocalPosition().z, 20);
  }
  // 0.2142857 world units per second = 77 stage units: 30 s pass more than one picture width.
  EXPECT_TRUE(wrapped);
}

TEST_F(WorldScrollTest, TheLeaderIsTheLeftMapAndMap2WhenLevel) {
  Load(kMaps);
  auto* maps = Find("/Stage/MapManager").Get<MapManager>();
  SceneObject& m1 = Find("/Stage/Map1");
  SceneObject& m2 = Find("/Stage/Map2");
  // Both maps start at the same x with different y and z. The follower takes the leader's y and z,
  // so the values read below tell which map led.
  m1.SetLocalPosition({100, 0, 5});
  m2.SetLocalPosition({100, 40, 20});
  maps->Scroll(1);
  // Map2 led: it moved 0.2142857 world units = 77.14 stage units, and Map1 follows with Map2's y and z.
  EXPECT_NEAR(m2.LocalPosition().x, 100 - 77.142852f, 1e-2);
  EXPECT_NEAR(m1.LocalPosition().x, m2.LocalPosition().x + 1280, 1e-3);
  EXPECT_EQ(m1.LocalPosition().y, 40);
  EXPECT_EQ(m1.LocalPosition().z, 20);
  // A map past one width on the left goes behind the other.
  m1.SetLocalPosition({-1281, 40, 20});
  m2.SetLocalPosition({-1, 40, 20});
  maps->Scroll(0);
  EXPECT_NEAR(m1.LocalPosition().x, 1279, 1e-3);
}

TEST_F(WorldScrollTest, TextureLayerAdvancesItsOffsetAndWrapsPastOne) {
  Load(R"({"objects": [{"name": "Stage", "scale": [0.0027777778, 0.0027777778, 1], "children": [
    {"name": "Clouds", "scale": [1280, 200, 1], "components": [
      {"type": "QuadRenderer"}, {"type": "UVScroll", "uvAnimationRate": [0.5, 0]}]}]}]})");
  SceneObject& clouds = Find("/Stage/Clouds");
  auto* layer = clouds.Get<UVScroll>();
  auto* quad = clouds.Get<QuadRenderer>();
  Frames(60);
  // 1280 stage units are 3.5556 world units wide.
  EXPECT_NEAR(layer->GetSpeed(), 3.5555556f * 0.5f, 1e-4);
  EXPECT_NEAR(layer->GetUnitDistance(), 1.7777778f, 1e-4);
  EXPECT_NEAR(quad->textureOffset.x, 0.5f, 1e-3);
  // The distance is a whole number, cut and not rounded: 60 x 1.7777778 = 106.67 gives 106.
  EXPECT_EQ(layer->GetDistance(), static_cast<int>(60 * 1.7777778f));
  // 121 frames in all give 121 / 60 x 0.5 = 1.008, just past 1, so the offset has started again.
  Frames(61);
  EXPECT_LT(quad->textureOffset.x, 0.05f) << "past 1 it starts again at 0";
  quad->SetVisible(false);
  const float kept = quad->textureOffset.x;
  Frames(10);
  EXPECT_EQ(quad->textureOffset.x, kept) << "a switched-off renderer is not written";
  // The layer's own offset runs on while the renderer is off; only the write to the renderer is
  // held back.
  EXPECT_GT(layer->uvOffset.x, kept);
}

TEST_F(WorldScrollTest, SpinTurnsByFramesAndWaterfallRunsOnlyOnScreen) {
  Load(R"({"objects": [{"name": "Stage", "scale": [0.0027777778, 0.0027777778, 1], "children": [
    {"name": "Sign", "scale": [64, 64, 1], "components": [{"type": "Rotation_Ani"}]},
    {"name": "Fall", "position": [600, 0, 0], "components": [{"type": "ParticleManager"}],
     "children": [{"name": "WaterfallParticles", "active": false}]}]}]})");
  SceneObject& sign = Find("/Stage/Sign");
  Frames(1);
  // The sign turns 8 degrees a frame and shows it as a narrower x scale: 64 x cos 8 = 63.4.
  EXPECT_NEAR(sign.LocalScale().x, 64 * std::cos(8 * kDegToRad), 1e-3);
  engine().GetTime().SetTimeScale(0);
  // With a time scale of 0 a turn driven by the game clock would stand still. Counted in frames it
  // goes on: 11 x 8 = 88 degrees, where the x scale is down to 2.2.
  Frames(10);
  EXPECT_NEAR(sign.LocalScale().x, 64 * std::cos(88 * kDegToRad), 1e-3) << "it turns while paused too";
  EXPECT_EQ(sign.LocalScale().y, 64);
  engine().GetTime().SetTimeScale(1);

  SceneObject& fall = Find("/Stage/Fall");
  SceneObject& spray = *fall.FindChild("WaterfallParticles");
  Frames(1);
  EXPECT_TRUE(spray.ActiveSelf()) << "x 600 is 1.67 world units: on the screen";
  fall.SetLocalPosition({700, 0, 0});
  Frames(1);
  EXPECT_FALSE(spray.ActiveSelf()) << "x 700 is 1.94444 world units: past the edge";
  fall.SetLocalPosition({-700, 0, 0});
  Frames(1);
  EXPECT_FALSE(spray.ActiveSelf());
  // 690 / 360 = 1.917 and 700 / 360 = 1.944, so the edge lies between the two, on the left as on
  // the right.
  fall.SetLocalPosition({-690, 0, 0});
  Frames(1);
  EXPECT_TRUE(spray.ActiveSelf());
}

TEST_F(WorldScrollTest, WaterfallStartsAndStopsARealSpray) {
  Load(R"({"objects": [{"name": "Stage", "scale": [0.0027777778, 0.0027777778, 1], "children": [
    {"name": "Fall", "position": [900, 0, 0], "components": [{"type": "ParticleManager"}],
     "children": [{"name": "WaterfallParticles", "components": [
       {"type": "ParticleEmitter", "capacity": 8, "rate": 20, "lifetime": 0.5, "loop": true, "duration": 1}]}]}]}]})");
  SceneObject& fall = Find("/Stage/Fall");
  auto* spray = fall.FindChild("WaterfallParticles")->Get<ParticleEmitter>();
  auto* manager = fall.Get<ParticleManager>();
  // Started by hand, so that the stop seen after the next frame is the manager's doing; x 900 is
  // 2.5 world units, well past the edge. With an emitter on the child it is the emission that is
  // switched, while the bare child in the case above is switched as an object.
  spray->Play();
  Frames(1);
  EXPECT_FALSE(spray->IsEmitting()) << "off the screen on the right";
  EXPECT_TRUE(fall.FindChild("WaterfallParticles")->ActiveSelf()) << "stopped, not switched off";
  fall.SetLocalPosition({0, 0, 0});
  Frames(1);
  EXPECT_TRUE(spray->IsEmitting());
  EXPECT_TRUE(manager->IsPlaying());
}

}  // namespace
}  // namespace pellmoor::testing
