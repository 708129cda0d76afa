// Objects that take presses from the UI camera (UiInput.h). A Pressable on an object makes the object a
// press target: a press reaches OnPress(true) of every live component of the object, and the release
// OnPress(false). Game components that want presses either sit next to a Pressable (or a Button) or derive
// from Pressable themselves.
//
// The hit box is an explicit `size` (local units, centred on the object's position plus `offset`), or else
// the rectangle of the first widget on the object (or, without one, under it). With `colliders` the object's
// colliders are hit-tested instead, for world objects such as monsters.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Props.h"
#include "platform/ui/Widget.h"

namespace pellmoor {

class Widget;

class Pressable : public Component {
 public:
  Pressable() = default;
  ~Pressable() override;

  Vec2 size{0, 0};  // 0: take the widget's rectangle
  Vec2 offset{0, 0};
  float depth = 0;  // order among widgets when the object has no widget
  bool colliders = false;

  // False while the object should let presses fall through to what lies below (a disabled button).
  virtual bool AcceptsPress() const { return true; }

  // Where the object can be hit, in the pixels of its pass. False when it has no hit box.
  struct Hit {
    PixelRect rect;
    bool world = false;    // drawn in the world pass (a world widget or colliders)
    float panelDepth = 0;  // UI: ordering keys
    float widgetDepth = 0;
    float z = 0;  // world: nearer (smaller z) wins
  };
  bool HitBox(Hit& out) const;
  // Whether a world point (world units) lies on one of the object's live colliders.
  bool CollidersContain(Vec2 world) const;

  // Warns about a target that can never be hit (no widget, no size, no colliders).
  void OnStart() override;
  void Configure(const Props& props) override;

 protected:
  std::uint8_t ExtraKinds() const override { return kPressTarget; }
  // The hit box keys as a node gives them, read apart from applying them.
  struct PressableValues {
    std::optional<Vec2> size, offset;
    std::optional<float> depth;
    std::optional<bool> colliders;
  };
  static void ReadPressable(const Props& props, PressableValues& v);
  void ApplyPressable(const PressableValues& v);
};

class Button : public Pressable {
 public:
  // Called on every click of every button before its bindings, with the button (its `sound` says what to
  // play); the game installs its sound manager here.
  static std::function<void(Button&)>& ClickSoundHook();

  static void Describe(TypeBuilder<Button>& b);

  std::string sound;  // for the click sound hook
  // Code-side click handler, run after the scene's bindings.
  std::function<void()> onClickCallback;

  // The tint multiplies the colour of the widgets on `tintTarget` (the button's own object by default).
  Color normalTint{1, 1, 1, 1};
  Color pressedTint{0.8f, 0.8f, 0.8f, 1};
  Color disabledTint{0.5f, 0.5f, 0.5f, 1};
  SceneObject* tintTarget = nullptr;

  // A disabled button shows its disabled tint and lets presses through.
  void SetIsEnabled(bool enabled);
  bool IsEnabled() const { return isEnabled_; }
  bool IsPressed() const { return pressed_ > 0; }
  bool AcceptsPress() const override { return isEnabled_; }

  // Runs the click: the sound hook, the bindings, the callback. Does nothing while disabled. The UI camera
  // calls it when a press is released over the button; gamepad navigation may call it directly.
  void Click();
  void AddBinding(Binding binding) { onClick_.push_back(binding); }
  const std::vector<Binding>& Bindings() const { return onClick_; }

  void OnPress(bool down) override;
  void OnActivate() override;
  void Configure(const Props& props) override;

 private:
  struct Values;
  void ApplyTint();
  std::vector<Binding> onClick_;
  bool isEnabled_ = true;
  int pressed_ = 0;  // fingers holding it
};

}  // namespace pellmoor
