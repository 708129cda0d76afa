#include "platform/ui/Button.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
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
  if (colliders) {
    out.world = true;
    return true;
  }
  if (size.x > 0 && size.y > 0) {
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

void Pressable::ConfigurePressable(const Props& props) {
  size = props.Vector("size", {size.x, size.y, 0}).XY();
  offset = props.Vector("offset", {offset.x, offset.y, 0}).XY();
  depth = props.Float("depth", depth);
  colliders = props.Bool("colliders", colliders);
}

void Pressable::Configure(const Props& props) {
  CheckPropertyKeys(props, {"size", "offset", "depth", "colliders"});
  ConfigurePressable(props);
}

std::function<void(Button&)>& Button::ClickSoundHook() {
  static std::function<void(Button&)> hook;
  return hook;
}

void Button::Describe(TypeBuilder<Button>& b) { b.Op("Click", &Button::Click); }

void Button::SetIsEnabled(bool enabled) {
  if (enabled == isEnabled_) return;
  isEnabled_ = enabled;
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
  pressed_ = 0;
  ApplyTint();
}

void Button::ApplyTint() {
  SceneObject& target = tintTarget ? *tintTarget : Object();
  const Color tint = !isEnabled_ ? disabledTint : pressed_ > 0 ? pressedTint : normalTint;
  for (const auto& c : target.Components())
    if (auto* w = dynamic_cast<Widget*>(c.get())) w->SetTint(tint);
}

void Button::Configure(const Props& props) {
  CheckPropertyKeys(props, {"size", "offset", "depth", "colliders", "onClick", "isEnabled", "sound",
                            "normalColor", "pressedColor", "disabledColor", "target"});
  ConfigurePressable(props);
  if (const auto* v = props.Find("onClick")) {
    onClick_.clear();
    if (v->is_array()) {
      for (const auto& item : *v) {
        if (!item.is_string()) props.Fail("onClick", "expected bindings \"Type.Operation\"");
        onClick_.push_back(props.ResolveBinding(item.get<std::string>(), "onClick"));
      }
    } else if (!v->is_null()) {
      onClick_.push_back(props.BindingRef("onClick"));
    }
  }
  if (props.Has("isEnabled")) isEnabled_ = props.Bool("isEnabled");
  sound = props.Text("sound", sound);
  normalTint = props.ColorValue("normalColor", normalTint);
  pressedTint = props.ColorValue("pressedColor", pressedTint);
  disabledTint = props.ColorValue("disabledColor", disabledTint);
  if (props.Has("target")) tintTarget = props.Object("target");
  ApplyTint();
}

}  // namespace pellmoor
