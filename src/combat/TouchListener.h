// Multi-touch on world objects: each frame, every finger the interface did not take is hit-tested
// against the colliders of the scene, and the objects under the fingers get named messages: "OnTouchDown"
// when a finger goes down on one, "OnTouchDrag" while that finger moves or rests (wherever it is),
// "OnTouchEnter" and "OnTouchExit" as a moving finger arrives on or leaves an object, "OnTouchOver" while a
// finger is on one, and "OnTouchUpAsButton" (lifted on the same object) then "OnTouchUp" when it lifts.
// A message is a named operation of the object's components; an object without one ignores it. The touch
// the message is about is CurrentTouch() while it is delivered. The mouse is finger 0.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"

namespace pellmoor {

class Collider;

// Collider: a ray from the camera through the touch point; Collider2D: the touch point against the 2D
// colliders. The play field is flat and seen straight on, so both come to the colliders under the point;
// the 2D test also keeps to the listener's depth range.
enum class ColliderMode : std::uint8_t { Collider = 0, Collider2D = 1 };

class TouchListener : public Component {
 public:
  struct TrackedObject {
    Touch touch;  // as it was when the finger went down
    SceneObject* object = nullptr;
  };
  struct TrackedTouch {
    int fingerId = 0;
    Vec2 position;
  };

  void Configure(const Props& props) override;
  void OnCreate() override;
  void OnFrame(float step) override;
  void OnDeactivate() override;

  // The touch of the message being delivered.
  static const Touch& CurrentTouch() { return current_; }
  // The topmost object whose collider lies under a screen point, or null.
  SceneObject* HitTest(Vec2 screen, bool depthLimited) const;
  // Forget an object that leaves the scene while a finger holds it.
  void Untrack(const SceneObject* obj);

  ColliderMode colliderMode = ColliderMode::Collider2D;
  float nearClip = -1000, farClip = 1000;  // depth range of the 2D test, around the listener's z
  std::vector<TrackedObject> trackedObjectList;
  std::vector<TrackedTouch> trackedTouchList;

 private:
  void Send(SceneObject* obj, std::string_view message, const Touch& touch);
  TrackedObject* TrackedFor(int finger);
  static Touch current_;
};

}  // namespace pellmoor
