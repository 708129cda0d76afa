// The two ground strips under the hero. They slide left at the world's speed and leapfrog each other, so
// the ground never ends; every other world object reads its speed from here.
#pragma once
#include "platform/engine/Component.h"

namespace pellmoor {

class LandManager : public Component {
 public:
  // Distance between the two strips' centres, in stage units; the tile pictures are one unit wider so the
  // seam overlaps by a pixel instead of opening.
  static constexpr float kStripWidth = 1295;

  static void Describe(TypeBuilder<LandManager>& b);

  SceneObject* Land1 = nullptr;
  SceneObject* Land2 = nullptr;
  float scrollSpeed = 1;  // world units per second

  float GetSpeed() const { return scrollSpeed; }
  void SetSpeed(float x) { scrollSpeed = x; }

  // One step of the ground's movement; the frame hook runs it while the world scrolls.
  void Scroll(float step);

  void Configure(const Props& props) override;
  void OnFrame(float step) override;
};

// The scroll speed of the scene's "LandManager", or 1 (its initial value) when the scene has none.
float GroundScrollSpeed();

}  // namespace pellmoor
