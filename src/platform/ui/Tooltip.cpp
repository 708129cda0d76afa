/*
 * Shows a text box near a screen point and hides it again. The static calls reach the newest
 * tooltip through one global pointer. ShowAt activates the object, sets the text, measures it and
 * only then moves the object, since both size and shift depend on the new text.
 */
#include "platform/ui/Tooltip.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Props.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiInput.h"

namespace pellmoor {
namespace {
Tooltip* g_tooltip = nullptr;
}

Tooltip::Tooltip() { g_tooltip = this; }

Tooltip::~Tooltip() {
  // Destroying an older tooltip must not unregister a newer one that has taken its place.
  if (g_tooltip == this) g_tooltip = nullptr;
}

Tooltip* Tooltip::Instance() { return g_tooltip; }

void Tooltip::ShowText(std::string_view text) {
  if (g_tooltip) g_tooltip->Show(text);
}

void Tooltip::HideText() {
  if (g_tooltip) g_tooltip->Hide();
}

Label* Tooltip::FindLabel() {
  if (!label) label = Object().GetInChildren<Label>(true);
  return label;
}

void Tooltip::OnCreate() {
  // ShowAt sets shown_ before it activates the object, so a tooltip already asked for is not
  // hidden here.
  if (!shown_) Object().SetActive(false);
}

void Tooltip::Show(std::string_view text) { ShowAt(text, GetEngine().GetInput().PointerPosition()); }

void Tooltip::ShowAt(std::string_view text, Vec2 screen) {
  Label* l = FindLabel();
  if (!l) return;
  shown_ = true;
  SceneObject& o = Object();
  o.SetActive(true);
  l->SetText(text);
  const Vec3 labelScale = l->Object().LossyScale();
  Vec2 box = l->PrintedSize() + padding * 2;
  if (background) background->SetSize(box);
  box = {box.x * std::fabs(labelScale.x) * kPixelsPerWorldUnit,
         box.y * std::fabs(labelScale.y) * kPixelsPerWorldUnit};
  // The box sits above the point; near an edge it slides back onto the screen.
  Engine& engine = GetEngine();
  const Vec2 camera = ScreenToUi(engine, {0, 0});
  Vec2 centre = screen + offset + Vec2{0, box.y * 0.5f};
  const float halfW = kScreenWidth * 0.5f, halfH = kScreenHeight * 0.5f;
  // For a box wider than the screen the upper bound would drop below the lower one, which
  // std::clamp forbids; the max makes them equal, so the left edges line up.
  centre.x =
      std::clamp(centre.x, -halfW + box.x * 0.5f, std::max(-halfW + box.x * 0.5f, halfW - box.x * 0.5f));
  centre.y =
      std::clamp(centre.y, -halfH + box.y * 0.5f, std::max(-halfH + box.y * 0.5f, halfH - box.y * 0.5f));
  // Move the tooltip object so that the label's printed block lands on that centre.
  const PixelRect now = l->ScreenRect();
  // ScreenRect does not subtract the camera, so its offset is added to the centre first.
  const Vec2 shift = centre + camera - now.center;
  o.SetPosition(o.Position() + PixelsToWorld(shift));
}

void Tooltip::Hide() {
  shown_ = false;
  Object().SetActive(false);
}

void Tooltip::Configure(const Props& props) {
  CheckPropertyKeys(props, {"label", "background", "offset", "padding"});
  if (props.Has("label")) label = props.Get<Label>("label");
  if (props.Has("background")) background = props.Get<Sprite>("background");
  offset = props.Vector("offset", {offset.x, offset.y, 0}).XY();
  padding = props.Vector("padding", {padding.x, padding.y, 0}).XY();
}

}  // namespace pellmoor
