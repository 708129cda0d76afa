/*
 * Scrolls a picture by shifting its texture offset while the world scrolls, and keeps a distance
 * count beside it. OnStart finds the renderer and fixes the distance added per frame; OnLateFrame
 * then advances the offset and writes it to a quad or a picture widget.
 */
#include "play/UVScroll.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/engine/Render.h"
#include "platform/ui/Sprite.h"
#include "play/WorldScroll.h"

namespace pellmoor {

void UVScroll::Describe(TypeBuilder<UVScroll>&) {}

void UVScroll::Configure(const Props& props) {
  CheckPropertyKeys(props, {"materialIndex", "uvAnimationRate", "textureName"});
  materialIndex = props.Int("materialIndex", materialIndex);
  uvAnimationRate = props.Vector("uvAnimationRate", {uvAnimationRate.x, uvAnimationRate.y, 0}).XY();
  textureName = props.Text("textureName", textureName);
}

void UVScroll::OnStart() {
  renderer_ = static_cast<Drawable*>(Object().FindKind(Component::kDrawable));
  if (!renderer_) log::Warning("UVScroll on " + Object().Path() + " has no renderer to scroll");
  if (materialIndex != 0 || textureName != "mainTexture")
    log::Warning("UVScroll on " + Object().Path() + ": only the main picture of material 0 can scroll");
  // Taken once, so a later change of size or rate does not alter the distance counted per frame.
  moveUnitDistance = std::fabs(GetSpeed());
}

// The drawn width with the parents' scale included. Any other renderer, or none, gives 0, and with
// it a speed of 0.
float UVScroll::BoundsWidth() const {
  const float scaleX = std::fabs(Object().LossyScale().x);
  if (auto* quad = dynamic_cast<QuadRenderer*>(renderer_)) return std::fabs(quad->size.x) * scaleX;
  if (auto* widget = dynamic_cast<Widget*>(renderer_)) return std::fabs(widget->LocalSize().x) * scaleX;
  return 0;
}

float UVScroll::GetSpeed() const { return BoundsWidth() * uvAnimationRate.x; }

float UVScroll::GetUnitDistance() const { return std::fabs(GetSpeed()); }

void UVScroll::OnLateFrame(float step) {
  if (WorldScrolls()) Advance(step);
}

void UVScroll::Advance(float step) {
  speed = uvAnimationRate * step;
  uvOffset += speed;
  if (uvOffset.x > 1) uvOffset.x = 0;
  // The offset runs on while the renderer is hidden, so the picture reappears where it would have
  // been.
  if (renderer_ && renderer_->Visible()) WriteOffset();
  distance += moveUnitDistance;  // per frame on purpose: it counts frames of movement, not time
}

void UVScroll::WriteOffset() {
  // OnStart has already warned about these settings, so this stays silent.
  if (materialIndex != 0 || textureName != "mainTexture") return;
  if (auto* quad = dynamic_cast<QuadRenderer*>(renderer_))
    quad->textureOffset = uvOffset;
  else if (auto* picture = dynamic_cast<PictureWidget*>(renderer_))
    picture->uvOffset = uvOffset;
}

}  // namespace pellmoor
