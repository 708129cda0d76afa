// The stage's sky, with its sun or moon, stays on the map scroller's own object while the two halves of
// the land scroll over it, and it always matches the land the stage set up.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "platform/engine/Render.h"
#include "platform/engine/Resources.h"

namespace pellmoor::testing {
namespace {

class SkyLayerTest : public GameSceneFixture {
 protected:
  PictureId Sky() { return Find("/Stage/MapManager").Get<QuadRenderer>()->picture; }
};

TEST_F(SkyLayerTest, TheSkyStaysWhileTheLandScrollsAndFollowsTheStagesLand) {
  Resources& res = engine().GetResources();
  for (int stage = 1; stage <= 12; ++stage)
    EXPECT_TRUE(res.Exists("texture/map/stage" + std::to_string(stage) + "_sky")) << stage;

  Hand(0, 4);
  GameManager& gm = Start();
  SceneObject& scroller = Find("/Stage/MapManager");
  SceneObject& land = Find("/Stage/MapManager/Map1");
  EXPECT_EQ(Sky(), res.LoadPicture("texture/map/stage5_sky"));
  EXPECT_LT(land.LocalPosition().z, 0) << "the land is nearer than the sky on its parent";

  const Vec3 skyAt = scroller.LocalPosition();
  const float landX = land.LocalPosition().x;
  gm.SetScroll(true);
  Frames(120);
  EXPECT_NE(land.LocalPosition().x, landX) << "the land scrolled";
  EXPECT_EQ(scroller.LocalPosition(), skyAt) << "the sky did not";

  // Whatever the land shows, the sky follows from the next frame; a land without a sky shows none.
  land.Get<QuadRenderer>()->picture = res.LoadPicture("texture/map/stage3");
  Frames(1);
  EXPECT_EQ(Sky(), res.LoadPicture("texture/map/stage3_sky"));
  land.Get<QuadRenderer>()->picture = res.LoadPicture("texture/map_nocolor/menu_background_003");
  Frames(1);
  EXPECT_EQ(Sky(), 0u);
}

}  // namespace
}  // namespace pellmoor::testing
