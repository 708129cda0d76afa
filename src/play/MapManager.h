// The background scroller on the object "MapManager": the two halves of the stage's background, "Map1"
// and "Map2". The left one leads, the right one follows at exactly one picture width, and whichever leaves
// the screen on the left jumps behind the other.
#pragma once
#include "platform/engine/Component.h"

namespace pellmoor {

class MapManager : public Component {
 public:
  static void Describe(TypeBuilder<MapManager>& b);
  static MapManager* Find() { return instance_; }

  ~MapManager() override;
  void Configure(const Props& props) override;
  void OnCreate() override;
  void OnFrame(float step) override;

  float GetSpeed() const { return scrollSpeed; }
  void SetSpeed(float x) { scrollSpeed = x; }

  void Scroll(float step);

  SceneObject* Map1 = nullptr;
  SceneObject* Map2 = nullptr;
  float scrollSpeed = 0.1f;  // world units per second, leftward
  // Kept when the object is created, as the scroller works on them every frame.
  SceneObject* map1Transform = nullptr;
  SceneObject* map2Transform = nullptr;

 private:
  static MapManager* instance_;
};

}  // namespace pellmoor
