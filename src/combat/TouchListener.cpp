/*
 * Turns the engine's touches into OnTouch messages for the scene objects under the fingers. Each
 * frame it forgets tracked objects that are no longer active, hit-tests the touches the UI has not
 * consumed, and sends messages by phase. One list ties a finger to the object it pressed; the
 * other holds last frame's finger positions, from which enter and exit are worked out. That second
 * list is replaced only after all touches are handled, because the Moved case still needs the old
 * positions.
 */
#include "combat/TouchListener.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Props.h"
#include "platform/engine/Render.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/Widget.h"

namespace pellmoor {

Touch TouchListener::current_;

void TouchListener::Configure(const Props& props) {
  CheckPropertyKeys(props, {"colliderMode", "nearClip", "farClip"});
  if (props.Has("colliderMode"))
    colliderMode = props.Int("colliderMode") == 0 ? ColliderMode::Collider : ColliderMode::Collider2D;
  nearClip = props.Float("nearClip", nearClip);
  farClip = props.Float("farClip", farClip);
}

// Room for every finger, made once, so that a touch in play makes nothing.
void TouchListener::OnCreate() {
  trackedObjectList.reserve(16);
  trackedTouchList.reserve(16);
}

// The nearest live collider under the point, the first of equals in the scenes' order: a walk rather than
// a sorted list of every hit, which would take a buffer from the heap at each touch.
SceneObject* TouchListener::HitTest(Vec2 screen, bool depthLimited) const {
  Engine& engine = GetEngine();
  const Vec2 world = PixelsToWorld(ScreenToWorldPixels(engine, screen)).XY();
  Scene* live[2];
  const std::size_t n = engine.Scenes().LiveScenes(live);
  const float z = Object().Position().z;
  SceneObject* best = nullptr;
  float bestZ = 0;
  for (std::size_t s = 0; s < n; ++s)
    for (Component* c : live[s]->LiveColliders()) {
      auto* collider = static_cast<Collider*>(c);
      if (!collider->ContainsPoint(world) || !collider->IsLive()) continue;
      const float cz = collider->Object().Position().z;
      // The depth window is relative to this object's own z, both ends included: at z -10 with
      // clips 0 and 100, colliders from -10 to 90 count.
      if (depthLimited && (cz < z + nearClip || cz > z + farClip)) continue;
      if (!best || cz < bestZ) {
        best = &collider->Object();
        bestZ = cz;
      }
    }
  return best;
}

void TouchListener::Send(SceneObject* obj, std::string_view message, const Touch& touch) {
  // One touch can send several messages in a row, so an earlier handler may already have destroyed
  // the object.
  if (!obj || obj->IsDestroyed()) return;
  // CallOperation passes only the message name; the touch itself is left here, before the first
  // handler runs.
  current_ = touch;
  // Components may leave the scene in their handler: walk a snapshot of what was there.
  Component* targets[16];
  // At most sixteen components receive a message; those after them in the object's order are left
  // out.
  std::size_t count = 0;
  for (const auto& c : obj->Components())
    if (count < std::size(targets)) targets[count++] = c.get();
  for (std::size_t i = 0; i < count; ++i)
    if (targets[i]->IsLive()) targets[i]->CallOperation(message);
}

// The result points into the list and holds only until an entry is added or removed.
TouchListener::TrackedObject* TouchListener::TrackedFor(int finger) {
  for (TrackedObject& t : trackedObjectList)
    if (t.touch.fingerId == finger) return &t;
  return nullptr;
}

void TouchListener::Untrack(const SceneObject* obj) {
  std::erase_if(trackedObjectList, [obj](const TrackedObject& t) { return t.object == obj; });
}

void TouchListener::OnDeactivate() {
  // A finger held across a deactivation loses its press and gets no drag or up for it afterwards.
  trackedObjectList.clear();
  trackedTouchList.clear();
}

void TouchListener::OnFrame(float) {
  const Input& input = GetEngine().GetInput();
  const UiInput& ui = UiInput::Instance();
  // Objects that went away since the last frame are no longer anyone's.
  std::erase_if(trackedObjectList, [](const TrackedObject& t) { return !t.object->ActiveInScene(); });
  for (const Touch& touch : input.Touches()) {
    if (ui.Installed() && ui.ConsumedFinger(touch.fingerId)) continue;
    SceneObject* hit = HitTest(touch.position, colliderMode == ColliderMode::Collider2D);
    switch (touch.phase) {
      case TouchPhase::Began: {
        // An object belongs to one finger at a time. A second finger landing on it gets no down
        // message and no entry, hence no drag or up either.
        const bool tracked = std::any_of(trackedObjectList.begin(), trackedObjectList.end(),
                                         [hit](const TrackedObject& t) { return t.object == hit; });
        if (hit && !tracked) {
          // Tracked before the message goes out, so a handler that untracks the object finds the
          // entry to remove.
          trackedObjectList.push_back({touch, hit});
          Send(hit, "OnTouchDown", touch);
        }
        break;
      }
      case TouchPhase::Moved: {
        // A finger with no position from last frame counts as not having moved.
        Vec2 before = touch.position;
        for (const TrackedTouch& t : trackedTouchList)
          if (t.fingerId == touch.fingerId) before = t.position;
        // The object the finger was on: always the ray test, whatever the mode.
        SceneObject* previous = HitTest(before, false);
        // Drag follows the pressed object even after the finger has left it, while enter, exit and
        // over go by what lies underneath. Sliding from A to B sends drag to A, enter to B, then
        // exit to A; the next move within B sends drag to A and over to B.
        if (TrackedObject* t = TrackedFor(touch.fingerId)) Send(t->object, "OnTouchDrag", touch);
        if (hit != previous) {
          if (hit) Send(hit, "OnTouchEnter", touch);
          if (previous) Send(previous, "OnTouchExit", touch);
        } else if (hit) {
          Send(hit, "OnTouchOver", touch);
        }
        break;
      }
      case TouchPhase::Stationary:
        if (TrackedObject* t = TrackedFor(touch.fingerId)) Send(t->object, "OnTouchDrag", touch);
        if (hit) Send(hit, "OnTouchOver", touch);
        break;
      case TouchPhase::Ended:
        if (TrackedObject* t = TrackedFor(touch.fingerId)) {
          // Copied out first, since a handler that leads to Untrack would invalidate the list
          // entry between the two messages.
          SceneObject* down = t->object;
          // Counts as a click only when the finger lifts over the object it pressed; OnTouchUp
          // follows in either case.
          if (down == hit) Send(down, "OnTouchUpAsButton", touch);
          Send(down, "OnTouchUp", touch);
        }
        std::erase_if(trackedObjectList,
                      [&touch](const TrackedObject& t) { return t.touch.fingerId == touch.fingerId; });
        break;
      case TouchPhase::Cancelled:
        // A cancelled touch drops its press without any message, so it cannot end as a click.
        std::erase_if(trackedObjectList,
                      [&touch](const TrackedObject& t) { return t.touch.fingerId == touch.fingerId; });
        break;
    }
  }
  trackedTouchList.clear();
  // Fingers the UI consumed are recorded too, so one it later lets go of still has a previous
  // position.
  for (const Touch& touch : input.Touches()) trackedTouchList.push_back({touch.fingerId, touch.position});
}

}  // namespace pellmoor
