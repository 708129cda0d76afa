/*
 * Works out where a press target can be hit, and runs a button's presses, clicks and tint. HitBox
 * fills a Hit from colliders, an explicit size or a widget, in that order of preference; OnPress
 * counts holds, and Click runs the handlers. Configure in both classes reads a node's keys into
 * optionals through NodeValues, then applies those that were given. Changes to the enabled or
 * pressed state end in ApplyTint, which colours the widgets.
 */
#include "platform/ui/Button.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
#include "platform/ui/NodeValues.h"
#include "platform/ui/UiInput.h"

namespace pellmoor {
namespace {

// The widget that gives the hit box: the first on the object, else the first active one under it (a button
// whose background sprite is a child).
Widget* HitWidget(const SceneObject& o) {
  for (const auto& c : o.Components())
    if (auto* w = dynamic_cast<Widget*>(c.get())) return w;
  return o.GetInChildren<Widget>();
}

}  // namespace

Pressable::~Pressable() { UiInput::Instance().Forget(*this); }

bool Pressable::HitBox(Hit& out) const {
  const SceneObject& o = Object();
  const Widget* w = HitWidget(o);
  out.panelDepth = FindPanel(o).depth;
  out.widgetDepth = w ? w->depth : depth;
  out.z = o.Position().z;
  // Colliders win over size and widget. The rectangle is left unfilled here, so the caller has to
  // test the point with CollidersContain instead.
  if (colliders) {
    out.world = true;
    return true;
  }
  if (size.x > 0 && size.y > 0) {
    // The offset goes through the object's whole transform, while the size takes only the scale,
    // without its sign: a size.x of 0.5 on an object mirrored with scale -2 still gives a width of
    // 1 world unit, turned into pixels.
    const Vec3 centre = o.TransformPoint({offset.x, offset.y, 0});
    const Vec3 scale = o.LossyScale();
    out.rect.center = WorldToPixels(centre);
    out.rect.size = {std::fabs(size.x * scale.x) * kPixelsPerWorldUnit,
                     std::fabs(size.y * scale.y) * kPixelsPerWorldUnit};
    out.world = w && w->world;
    out.z = centre.z;
    return true;
  }
  if (!w) return false;
  out.rect = w->ScreenRect();
  out.world = w->world;
  return true;
}

bool Pressable::CollidersContain(Vec2 world) const {
  for (const auto& c : Object().Components())
    if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->IsLive() && col->ContainsPoint(world))
      return true;
  return false;
}

void Pressable::OnStart() {
  Hit hit;
  if (!HitBox(hit))
    log::Warning(Object().Path() + ": a press target without a widget or a size can never be pressed");
}

void Pressable::ReadPressable(const Props& props, PressableValues& v) {
  // Given as one number or two, the value alone decides both axes.
  auto pair = [&props](std::string_view k) { return props.Vector(k).XY(); };
  v.size = IfGiven<Vec2>(props, "size", pair);
  v.offset = IfGiven<Vec2>(props, "offset", pair);
  v.depth = IfGiven<float>(props, "depth", [&props](std::string_view k) { return props.Float(k); });
  v.colliders = IfGiven<bool>(props, "colliders", [&props](std::string_view k) { return props.Bool(k); });
}

void Pressable::ApplyPressable(const PressableValues& v) {
  if (v.size) size = *v.size;
  if (v.offset) offset = *v.offset;
  if (v.depth) depth = *v.depth;
  if (v.colliders) colliders = *v.colliders;
}

void Pressable::Configure(const Props& props) {
  PressableValues scratch;
  ApplyPressable(NodeValues(props, scratch, [](const Props& p, PressableValues& out) {
    CheckPropertyKeys(p, {"size", "offset", "depth", "colliders"});
    ReadPressable(p, out);
  }));
}

std::function<void(Button&)>& Button::ClickSoundHook() {
  // One hook for the whole process, built on first use; while it is empty, Click goes straight to
  // the bindings.
  static std::function<void(Button&)> hook;
  return hook;
}

void Button::Describe(TypeBuilder<Button>& b) { b.Op("Click", &Button::Click); }

void Button::SetIsEnabled(bool enabled) {
  if (enabled == isEnabled_) return;
  isEnabled_ = enabled;
  // Disabling drops the holds, so enabling again does not bring back the pressed tint. The release
  // that follows finds the count at 0 and OnPress ignores it.
  if (!enabled) pressed_ = 0;
  ApplyTint();
}

void Button::Click() {
  if (!isEnabled_) return;
  if (auto& hook = ClickSoundHook()) hook(*this);
  // Bindings may change the button's own list (a window rebinding its buttons): walk by index.
  for (std::size_t i = 0; i < onClick_.size(); ++i) onClick_[i].Call();
  if (onClickCallback) onClickCallback();
}

// The count follows fingers: two downs and one up leave it at 1, and the pressed tint stays. A
// disabled button takes no new press, and the count cannot go below 0.
void Button::OnPress(bool down) {
  if (down) {
    if (!isEnabled_) return;
    ++pressed_;
  } else if (pressed_ > 0) {
    --pressed_;
  }
  ApplyTint();
}

void Button::OnActivate() {
  // Holds from before the object went inactive are dropped; a count left above 0 would show the
  // pressed tint with no finger down.
  pressed_ = 0;
  ApplyTint();
}

void Button::ApplyTint() {
  SceneObject& target = tintTarget ? *tintTarget : Object();
  const Color tint = !isEnabled_ ? disabledTint : pressed_ > 0 ? pressedTint : normalTint;
  // Only widgets directly on the target are tinted, not those on its children. A button whose
  // background is a child object needs tintTarget set to that child.
  for (const auto& c : target.Components())
    if (auto* w = dynamic_cast<Widget*>(c.get())) w->SetTint(tint);
}

namespace {

// The scene's click bindings of a button node; they name objects of the scene, so every copy resolves its
// own.
void ReadBindings(const Props& props, std::vector<Binding>& out) {
  const auto* v = props.Find("onClick");
  if (!v) return;
  // A key that is present replaces the whole list, and null leaves it empty. Without the key the
  // function has already returned, so the old bindings stay.
  out.clear();
  if (v->is_array()) {
    for (const auto& item : *v) {
      if (!item.is_string()) props.Fail("onClick", "expected bindings \"Type.Operation\"");
      out.push_back(props.ResolveBinding(item.get<std::string>(), "onClick"));
    }
  } else if (!v->is_null()) {
    out.push_back(props.BindingRef("onClick"));
  }
}

}  // namespace

// Optionals keep "not given" apart from a given value: a missing isEnabled leaves the button as it
// was, while false disables it.
struct Button::Values {
  PressableValues pressable;
  std::optional<bool> isEnabled;
  std::optional<std::string> sound;
  std::optional<Color> normal, pressed, disabled;
};

void Button::Configure(const Props& props) {
  Values scratch;
  const Values& v = NodeValues(props, scratch, [](const Props& p, Values& out) {
    CheckPropertyKeys(p, {"size", "offset", "depth", "colliders", "onClick", "isEnabled", "sound",
                          "normalColor", "pressedColor", "disabledColor", "target"});
    ReadPressable(p, out.pressable);
    // Resolved here only so that a bad binding is told before the keys after it.
    std::vector<Binding> bindings;
    ReadBindings(p, bindings);
    out.isEnabled = IfGiven<bool>(p, "isEnabled", [&p](std::string_view k) { return p.Bool(k); });
    out.sound = IfGiven<std::string>(p, "sound", [&p](std::string_view k) { return p.Text(k); });
    auto colour = [&p](std::string_view k) { return p.ColorValue(k); };
    out.normal = IfGiven<Color>(p, "normalColor", colour);
    out.pressed = IfGiven<Color>(p, "pressedColor", colour);
    out.disabled = IfGiven<Color>(p, "disabledColor", colour);
  });
  ApplyPressable(v.pressable);
  ReadBindings(props, onClick_);
  // Written directly instead of through SetIsEnabled, because the tints and their target are still
  // to come; the single ApplyTint at the end paints with the final ones.
  if (v.isEnabled) isEnabled_ = *v.isEnabled;
  if (v.sound) sound = *v.sound;
  if (v.normal) normalTint = *v.normal;
  if (v.pressed) pressedTint = *v.pressed;
  if (v.disabled) disabledTint = *v.disabled;
  if (props.Has("target")) tintTarget = props.Object("target");
  ApplyTint();
}

}  // namespace pellmoor
