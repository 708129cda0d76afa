#include "platform/engine/Render.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"

namespace pellmoor {

void DrawList::Sort() {
  order_.clear();
  for (const auto& c : commands_) order_.push_back(&c);
  std::sort(order_.begin(), order_.end(), [](const DrawCommand* a, const DrawCommand* b) {
    if (a->pass != b->pass) return a->pass < b->pass;
    if (a->depthMajor != b->depthMajor) return a->depthMajor < b->depthMajor;
    if (a->depthMinor != b->depthMinor) return a->depthMinor < b->depthMinor;
    return a->order < b->order;
  });
}

void Drawable::Configure(const Props& props) {
  if (props.Has("visible")) visible_ = props.Bool("visible");
}

void QuadRenderer::Configure(const Props& props) {
  Drawable::Configure(props);
  if (props.Has("picture")) {
    const std::string path = props.Text("picture");
    picture = path.empty() ? 0 : GetEngine().GetResources().LoadPicture(path);
  }
  color = props.ColorValue("color", color);
  textureOffset = props.Vector("textureOffset", {textureOffset.x, textureOffset.y, 0}).XY();
  textureScale = props.Vector("textureScale", {textureScale.x, textureScale.y, 0}).XY();
  size = props.Vector("size", {size.x, size.y, 0}).XY();
  pivot = props.Vector("pivot", {pivot.x, pivot.y, 0}).XY();
  flipX = props.Bool("flipX", flipX);
}

void QuadRenderer::Collect(DrawList& list) {
  if (!Visible() || color.a <= 0) return;
  const SceneObject& o = Object();
  const Vec3 scale = o.LossyScale();
  const Vec3 centre = o.TransformPoint({pivot.x, pivot.y, 0});
  DrawCommand& d = list.Add();
  d.kind = DrawKind::Picture;
  d.pass = DrawPass::World;
  d.depthMajor = -centre.z;
  d.center = WorldToPixels(centre);
  d.size = {size.x * scale.x * kPixelsPerWorldUnit * (flipX ? -1.0f : 1.0f),
            size.y * scale.y * kPixelsPerWorldUnit};
  d.rotation = o.Rotation();
  d.color = color;
  d.picture = picture;
  d.uvOffset = textureOffset;
  d.uvScale = textureScale;
  if (!picture) d.kind = DrawKind::Rect;
}

void Camera::Configure(const Props& props) { ui = props.Bool("ui", ui); }

}  // namespace pellmoor
