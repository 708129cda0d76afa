// The background scroller on the object "MapManager": the two halves of the stage's background, "Map1"
// and "Map2". The left one leads, the right one follows at exactly one picture width, and whichever leaves
// the screen on the left jumps behind the other.
#pragma once
#include "play/TwoHalfScroller.h"

namespace pellmoor {

class MapManager : public TwoHalfScroller {
 public:
  static void Describe(TypeBuilder<MapManager>&) {}
  static MapManager* Find() { return instance_; }

  MapManager() : TwoHalfScroller("Map1", "Map2", 0.1f) {}
  ~MapManager() override;
  void OnCreate() override { instance_ = this; }
  void OnFrame(float step) override;

  void Scroll(float step);

 private:
  static MapManager* instance_;
};

}  // namespace pellmoor
