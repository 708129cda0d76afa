// The ground scroller on the object "LandManager": the two ground strips under the hero and the world's
// speed, which every world object reads (monsters, decorations, chests, the bonfire) and the spawners
// advance by. The strips slide left at that speed and leapfrog each other, so the ground never ends.
#pragma once
#include "platform/engine/Component.h"

namespace pellmoor {

class LandManager : public Component {
 public:
  // Distance between the two strips' centres, in stage units; the tile pictures are one unit wider so the
  // seam overlaps by a pixel instead of opening.
  static constexpr float kStripWidth = 1295;

  static void Describe(TypeBuilder<LandManager>& b);
  // The scene's ground scroller, or null.
  static LandManager* Find() { return instance_; }

  ~LandManager() override;
  void Configure(const Props& props) override;
  void OnCreate() override;
  void OnFrame(float step) override;

  float GetSpeed() const { return scrollSpeed; }
  void SetSpeed(float x) { scrollSpeed = x; }

  // One step of the ground's movement; the frame hook runs it while the world scrolls.
  void Scroll(float step);

  SceneObject* Land1 = nullptr;
  SceneObject* Land2 = nullptr;
  float scrollSpeed = 1;  // world units per second

 private:
  static LandManager* instance_;
};

}  // namespace pellmoor
