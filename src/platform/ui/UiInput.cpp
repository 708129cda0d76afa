#include "platform/ui/UiInput.h"

#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/ui/Button.h"

namespace pellmoor {
namespace {

// The pixel offset of the first live camera of a pass, as the draw list takes it.
Vec2 CameraOffset(Engine& engine, bool ui) {
  Scene* live[2];
  const std::size_t n = engine.Scenes().LiveScenes(live);
  for (std::size_t s = 0; s < n; ++s)
    for (Component* c : live[s]->LiveDrawing())
      if (c->IsKind(Component::kCamera))
        if (auto* cam = static_cast<Camera*>(c); cam->ui == ui)
          return WorldToPixels(cam->Object().Position());
  return {};
}

// Presses reach the live components; releases reach every enabled component of an object that still
// exists, so a press is always balanced even when the press itself hid the object.
void Deliver(SceneObject& o, bool down) {
  for (std::size_t i = 0; i < o.Components().size(); ++i) {
    Component* c = o.Components()[i].get();
    if (down ? c->IsLive() : c->Enabled()) c->OnPress(down);
  }
}

}  // namespace

Vec2 ScreenToUi(Engine& engine, Vec2 screen) { return screen + CameraOffset(engine, true); }
Vec2 ScreenToWorldPixels(Engine& engine, Vec2 screen) { return screen + CameraOffset(engine, false); }

UiInput& UiInput::Instance() {
  static UiInput input;
  return input;
}

void InstallUiInput(Engine& engine) { UiInput::Instance().Install(engine); }

void UiInput::Install(Engine& engine) {
  if (engine_ != &engine) {
    // One engine runs at a time; a previous one has shut down (OnQuit) before another exists.
    engine_ = &engine;
    installs_ = 0;
    Clear();
    engine.AddStage(this);
  }
  ++installs_;
}

void UiInput::Uninstall(Engine& engine) {
  if (engine_ != &engine || installs_ == 0) return;
  if (--installs_ > 0) return;
  engine.RemoveStage(this);
  engine_ = nullptr;
  Clear();
}

void UiInput::OnQuit(Engine& engine) {
  // The engine is going away with its stage list; nothing to remove (it is being walked).
  if (engine_ != &engine) return;
  engine_ = nullptr;
  installs_ = 0;
  Clear();
}

void UiInput::Clear() { fingers_.fill({}); }

UiInput::Finger* UiInput::Slot(int finger) {
  for (Finger& f : fingers_)
    if (f.used && f.id == finger) return &f;
  return nullptr;
}

UiInput::Finger* UiInput::NewSlot(int finger) {
  for (Finger& f : fingers_)
    if (!f.used) {
      f = {};
      f.id = finger;
      f.used = true;
      return &f;
    }
  return nullptr;
}

bool UiInput::ConsumedFinger(int finger) const {
  for (const Finger& f : fingers_)
    if (f.used && f.id == finger) return f.ui;
  return false;
}

SceneObject* UiInput::PressedObject(int finger) const {
  for (const Finger& f : fingers_)
    if (f.used && f.id == finger && !f.ended && f.target) return &f.target->Object();
  return nullptr;
}

void UiInput::Forget(const Pressable& p) {
  for (Finger& f : fingers_)
    if (f.target == &p) f.target = nullptr;
}

Pressable* UiInput::HitTest(Engine& engine, Vec2 screen) const {
  const Vec2 uiPoint = ScreenToUi(engine, screen);
  const Vec2 worldPixels = ScreenToWorldPixels(engine, screen);
  const Vec2 worldPoint = PixelsToWorld(worldPixels).XY();
  Pressable* bestUi = nullptr;
  Pressable::Hit ui{};
  Pressable* bestWorld = nullptr;
  float nearestZ = 0;
  Scene* live[2];
  const std::size_t n = engine.Scenes().LiveScenes(live);
  for (std::size_t s = 0; s < n; ++s) {
    // The scene's live press targets, in dispatch order: no walk over every component.
    for (Component* c : live[s]->LivePressTargets()) {
      auto* p = static_cast<Pressable*>(c);
      if (!p->AcceptsPress()) continue;
      Pressable::Hit h;
      if (!p->HitBox(h)) continue;
      if (h.world) {
        const bool inside = p->colliders ? p->CollidersContain(worldPoint) : h.rect.Contains(worldPixels);
        // Later in scene order wins a tie, as it draws later.
        if (inside && (!bestWorld || h.z <= nearestZ)) {
          bestWorld = p;
          nearestZ = h.z;
        }
        continue;
      }
      if (!h.rect.Contains(uiPoint)) continue;
      const bool above = !bestUi || h.panelDepth > ui.panelDepth ||
                         (h.panelDepth == ui.panelDepth && h.widgetDepth >= ui.widgetDepth);
      if (above) {
        bestUi = p;
        ui = h;
      }
    }
  }
  return bestUi ? bestUi : bestWorld;
}

void UiInput::Press(Engine& engine, Finger& f, Vec2 screen) {
  f.ended = false;
  f.target = HitTest(engine, screen);
  f.ui = false;
  if (!f.target) return;
  Pressable::Hit h;
  f.ui = f.target->HitBox(h) && !h.world;
  Deliver(f.target->Object(), true);
}

void UiInput::Release(Engine& engine, Finger& f, Vec2 screen, bool cancelled) {
  Pressable* p = f.target;
  f.target = nullptr;
  f.ended = true;
  if (!p) return;
  SceneObject& o = p->Object();
  if (o.IsDestroyed()) return;
  Deliver(o, false);
  if (cancelled || !o.ActiveInScene()) return;
  const Pressable* over = HitTest(engine, screen);
  if (!over || &over->Object() != &o) return;
  for (std::size_t i = 0; i < o.Components().size(); ++i)
    if (auto* b = dynamic_cast<Button*>(o.Components()[i].get()); b && b->IsLive()) b->Click();
}

void UiInput::AfterInput(Engine& engine) {
  if (&engine != engine_) return;
  for (Finger& f : fingers_)
    if (f.used && f.ended) f = {};
  const auto& touches = engine.GetInput().Touches();
  for (const Touch& t : touches) {
    Finger* f = Slot(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began:
        if (f) {
          Release(engine, *f, t.position, true);  // a finger that went down again without lifting
        } else {
          f = NewSlot(t.fingerId);
        }
        if (f) Press(engine, *f, t.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        // A finger already down when delivery began: tracked, pressing nothing.
        if (!f) NewSlot(t.fingerId);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Cancelled:
        if (!f) {
          // Down and up between two frames: a whole tap in one frame still presses and clicks.
          f = NewSlot(t.fingerId);
          if (!f) break;
          Press(engine, *f, t.position);
        }
        if (!f->ended) Release(engine, *f, t.position, t.phase == TouchPhase::Cancelled);
        break;
    }
  }
  // Fingers that vanished without an end (input reset) release without a click.
  for (Finger& f : fingers_) {
    if (!f.used || f.ended) continue;
    bool present = false;
    for (const Touch& t : touches) present |= t.fingerId == f.id;
    if (!present) Release(engine, f, {}, true);
  }
}

void UiCamera::Configure(const Props& props) {
  CheckPropertyKeys(props, {});
  Camera::Configure(props);
  ui = true;
}

void UiCamera::OnCreate() {
  UiInput::Instance().Install(GetEngine());
  installed_ = true;
}

void UiCamera::OnDestroy() {
  if (installed_) UiInput::Instance().Uninstall(GetEngine());
  installed_ = false;
}

}  // namespace pellmoor
