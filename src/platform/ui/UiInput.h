// Press delivery: after input is polled, each touch that began (the mouse is finger 0) presses the topmost
// pressable object under it, and its end releases that object and, when it ends over the same object,
// clicks its buttons. Topmost: any UI hit before any world hit; among UI hits the highest panel depth, then
// the highest widget depth, then the later in draw order; among world hits the nearest (smallest z).
// Only live pressables that accept presses count (see Button.h).
//
// A finger whose press hit a UI object is consumed until it lifts (the frame it lifts included), so the
// game's world touch handling can skip it.
#pragma once
#include <array>

#include "platform/engine/Engine.h"

namespace pellmoor {

class Pressable;

class UiInput : public FrameStage {
 public:
  static UiInput& Instance();

  // Installs the stage on the engine; counted, so every UI camera and the application may install it and
  // it stays until the last one removes it. The engine's shutdown forgets it.
  void Install(Engine& engine);
  void Uninstall(Engine& engine);
  bool Installed() const { return engine_ != nullptr; }

  void AfterInput(Engine& engine) override;
  void OnQuit(Engine& engine) override;

  // The finger's press landed on a UI object (world objects pressed through colliders do not consume).
  bool ConsumedFinger(int finger) const;
  // The object a finger holds pressed, or null.
  SceneObject* PressedObject(int finger) const;
  // The topmost press target under a screen point (virtual pixels, as touches give them), or null.
  Pressable* HitTest(Engine& engine, Vec2 screen) const;

  // A pressable is going away: presses that target it end without a release.
  void Forget(const Pressable& p);

 private:
  struct Finger {
    int id = 0;
    bool used = false;
    bool ui = false;
    bool ended = false;  // lifted this frame; the slot frees next frame
    Pressable* target = nullptr;
  };
  static constexpr std::size_t kFingers = 16;

  Finger* Slot(int finger);
  Finger* NewSlot(int finger);
  void Press(Engine& engine, Finger& f, Vec2 screen);
  void Release(Engine& engine, Finger& f, Vec2 screen, bool cancelled);
  void Clear();

  std::array<Finger, kFingers> fingers_{};
  Engine* engine_ = nullptr;
  int installs_ = 0;
};

// Installs the press delivery on `engine` (the UI camera does this by itself when it is created).
void InstallUiInput(Engine& engine);

// Screen pixels to the pixels of the UI pass and of the world pass (the cameras' offsets added).
Vec2 ScreenToUi(Engine& engine, Vec2 screen);
Vec2 ScreenToWorldPixels(Engine& engine, Vec2 screen);

// The camera of the UI pass: installs press delivery while it exists. "UiCamera" in scene files.
class UiCamera : public Camera {
 public:
  UiCamera() { ui = true; }
  void Configure(const Props& props) override;
  void OnCreate() override;
  void OnDestroy() override;

 private:
  bool installed_ = false;
};

}  // namespace pellmoor
