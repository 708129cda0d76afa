/*
 * Holds what the drawable UI types share: strict property checking, panel lookup, and the step
 * from a widget's local size and colour to a draw command. Configuring reads the values into
 * optionals first and then applies those given. Drawing looks up the panels again for each
 * command, so changes to panel depth or alpha show without notifying the widgets.
 */
#include "platform/ui/Widget.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/ui/NodeValues.h"

namespace pellmoor {

void CheckPropertyKeys(const Props& props, std::initializer_list<std::string_view> known) {
  const auto& json = props.Json();
  // Anything but a JSON object has no keys to check.
  if (!json.is_object()) return;
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type" || key == "path") continue;  // the scene file's own keys
    if (std::find(known.begin(), known.end(), key) == known.end()) props.Fail(key, "unknown property");
  }
}

void Panel::Configure(const Props& props) {
  CheckPropertyKeys(props, {"depth", "alpha"});
  depth = props.Float("depth", depth);
  SetAlpha(props.Float("alpha", alpha));
}

void UiRoot::Configure(const Props& props) {
  CheckPropertyKeys(props, {});
  Object().SetLocalScale({kScale, kScale, kScale});
}

// Repeats the scale from Configure, so a root created without properties gets it too.
void UiRoot::OnCreate() { Object().SetLocalScale({kScale, kScale, kScale}); }

PanelContext FindPanel(const SceneObject& object) {
  PanelContext ctx;
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    auto* p = static_cast<Panel*>(o->FindKind(Component::kPanel));
    if (!p) continue;
    // The nearest panel alone decides the depth, while the alphas of all panels up the chain
    // multiply: two nested panels at 0.5 contribute 0.25.
    if (!ctx.panel) {
      ctx.panel = p;
      ctx.depth = p->depth;
    }
    ctx.alpha *= p->alpha;
  }
  return ctx;
}

void Widget::ReadWidget(const Props& props, WidgetValues& v) {
  // The drawable reads "visible" when the values are applied; a bad one is still the first fault told.
  if (props.Has("visible")) props.Bool("visible");
  v.depth = IfGiven<float>(props, "depth", [&](std::string_view k) { return props.Float(k); });
  v.world = IfGiven<bool>(props, "world", [&](std::string_view k) { return props.Bool(k); });
  v.color = IfGiven<Color>(props, "color", [&](std::string_view k) { return props.ColorValue(k); });
  v.alpha = IfGiven<float>(props, "alpha", [&](std::string_view k) { return props.Float(k); });
}

void Widget::ApplyWidget(const Props& props, const WidgetValues& v) {
  Drawable::Configure(props);
  if (v.depth) depth = *v.depth;
  if (v.world) world = *v.world;
  if (v.color) color_ = *v.color;
  // Applied after the colour, so a separate "alpha" wins over the alpha inside "color".
  if (v.alpha) color_.a = *v.alpha;
}

void Widget::Configure(const Props& props) {
  WidgetValues v;
  ReadWidget(props, v);
  ApplyWidget(props, v);
}

PixelRect Widget::ScreenRect() const {
  const SceneObject& o = Object();
  const Vec3 scale = o.LossyScale();
  const Vec2 off = LocalCenterOffset();
  const Vec2 size = LocalSize();
  PixelRect r;
  r.center = WorldToPixels(o.TransformPoint({off.x, off.y, 0}));
  // The absolute value keeps the size positive under a mirrored scale; rotation is not taken into
  // account.
  r.size = {std::fabs(size.x * scale.x) * kPixelsPerWorldUnit,
            std::fabs(size.y * scale.y) * kPixelsPerWorldUnit};
  return r;
}

// Uses the panel alpha stored by the latest AddCommand that got past the visibility check.
Color Widget::Effective(Color c) const {
  return {c.r * tint_.r, c.g * tint_.g, c.b * tint_.b, c.a * tint_.a * panelAlpha_};
}

DrawCommand* Widget::AddCommand(DrawList& list, Vec2 localSize) {
  if (!Visible()) return nullptr;
  const SceneObject& o = Object();
  const PanelContext panel = FindPanel(o);
  panelAlpha_ = panel.alpha;
  const Color color = Effective(color_);
  // Fully transparent widgets add no command, so callers must expect null here as well as for
  // hidden ones.
  if (color.a <= 0) return nullptr;
  const Vec3 scale = o.LossyScale();
  const Vec2 off = LocalCenterOffset();
  const Vec3 centre = o.TransformPoint({off.x, off.y, 0});
  DrawCommand& d = list.Add();
  d.pass = world ? DrawPass::World : DrawPass::Ui;
  // Negating z gives nearer world widgets the larger depth: z = 2 yields -2, above -5 for z = 5.
  d.depthMajor = world ? -centre.z : panel.depth;
  d.depthMinor = depth;
  d.center = WorldToPixels(centre);
  // Unlike ScreenRect, this keeps the sign of the scale, so a mirrored widget has a negative size.
  d.size = {localSize.x * scale.x * kPixelsPerWorldUnit, localSize.y * scale.y * kPixelsPerWorldUnit};
  d.rotation = o.Rotation();
  d.color = color;
  return &d;
}

}  // namespace pellmoor
