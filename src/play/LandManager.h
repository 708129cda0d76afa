// The ground scroller on the object "LandManager": the two ground strips under the hero, "Land1" and
// "Land2", and the world's speed, which every world object reads (monsters, decorations, chests, the
// bonfire) and the spawners advance by. The strips slide left at that speed and leapfrog each other.
#pragma once
#include "play/TwoHalfScroller.h"

namespace pellmoor {

class LandManager : public TwoHalfScroller {
 public:
  // Distance between the two strips' centres, in stage units; the tile pictures are one unit wider so the
  // seam overlaps by a pixel instead of opening.
  static constexpr float kStripWidth = 1295;

  static void Describe(TypeBuilder<LandManager>&) {}
  // The scene's ground scroller, or null.
  static LandManager* Find() { return instance_; }

  LandManager() : TwoHalfScroller("Land1", "Land2", 1) {}
  ~LandManager() override;
  void OnCreate() override { instance_ = this; }
  void OnFrame(float step) override;

  // One step of the ground's movement; the frame hook runs it while the world scrolls.
  void Scroll(float step);

 private:
  static LandManager* instance_;
};

}  // namespace pellmoor
