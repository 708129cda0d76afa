/*
 * Culls and orders a frame's draw commands, and lets world quads and cameras take their settings
 * from scene properties. A visible quad's Collect adds a command measured in pixels; Sort then
 * drops what OffScreen rejects and fills order_ with pointers into commands_. A later Add can
 * reallocate commands_ and leave those pointers dangling, so Sort has to follow the last Add. The
 * camera offsets must be set before Sort too, since OffScreen reads them.
 */
#include "platform/engine/Render.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"

namespace pellmoor {

bool DrawList::OffScreen(const DrawCommand& d) const {
  const Vec2 camera = d.pass == DrawPass::World ? worldCamera : uiCamera;
  const Vec2 c{kScreenWidth / 2 + (d.center.x - camera.x), kScreenHeight / 2 - (d.center.y - camera.y)};
  if (d.kind == DrawKind::Text) {
    if (!d.runs || d.runCount == 0 || d.color.a <= 0) return true;
    if (d.maxWidth > 0) return false;  // a wrapped text may hold more lines than measured
    // Outline, shadow and glyphs past their advance, and a scaled text laid out at its own size.
    const float w = std::fabs(d.size.x), h = std::fabs(d.size.y);
    const float reach = 0.75f * std::sqrt(w * w + h * h) + d.fontSize + 8;
    return c.x + reach < 0 || c.x - reach > kScreenWidth || c.y + reach < 0 || c.y - reach > kScreenHeight;
  }
  // The renderer's own test, so that what is left out is exactly what it would not draw.
  if (d.color.a <= 0 || d.size.x == 0 || d.size.y == 0) return true;
  if (c.x >= 0 && c.x <= kScreenWidth && c.y >= 0 && c.y <= kScreenHeight) return false;  // most of them
  // Half the diagonal bounds the quad at any rotation, so the angle need not be looked at: 300 by
  // 400 pixels reaches at most 250 from its centre.
  const float reach = 0.5f * std::sqrt(d.size.x * d.size.x + d.size.y * d.size.y);
  return c.x + reach < 0 || c.x - reach > kScreenWidth || c.y + reach < 0 || c.y - reach > kScreenHeight;
}

void DrawList::Sort() {
  order_.clear();
  kept_.clear();
  levels_.clear();
  // A power of two, so that size - 1 works as a mask, and at least twice the command count, so
  // that probing meets a free slot: 100 commands give 256.
  std::size_t size = 64;
  while (size < 2 * commands_.size()) size *= 2;
  table_.assign(size, -1);
  const std::size_t mask = size - 1;
  std::uint64_t lastDepths = 0;
  // Pass 2 matches neither real pass, which forces the first kept command through the table before
  // lastLevel is used.
  std::uint32_t lastPass = 2, lastLevel = 0;
  for (std::size_t i = 0; i < commands_.size(); ++i) {
    const DrawCommand& c = commands_[i];
    if (OffScreen(c)) continue;
    const std::uint64_t depths =
        static_cast<std::uint64_t>(OrderedBits(c.depthMajor)) << 32 | OrderedBits(c.depthMinor);
    const std::uint32_t pass = c.pass == DrawPass::World ? 0 : 1;
    if (depths != lastDepths || pass != lastPass) {  // neighbours mostly share their level
      std::size_t h =
          static_cast<std::size_t>((depths ^ (depths >> 29) ^ pass) * 0x9E3779B97F4A7C15ull >> 40) & mask;
      while (table_[h] >= 0 && (levels_[static_cast<std::size_t>(table_[h])].depths != depths ||
                                levels_[static_cast<std::size_t>(table_[h])].pass != pass))
        h = (h + 1) & mask;
      if (table_[h] < 0) {
        table_[h] = static_cast<std::int32_t>(levels_.size());
        levels_.push_back({depths, pass, 0});
      }
      lastDepths = depths;
      lastPass = pass;
      lastLevel = static_cast<std::uint32_t>(table_[h]);
    }
    ++levels_[lastLevel].count;
    kept_.push_back({static_cast<std::uint32_t>(i), lastLevel});
  }
  byLevel_.resize(levels_.size());
  for (std::size_t l = 0; l < levels_.size(); ++l) byLevel_[l] = static_cast<std::uint32_t>(l);
  std::sort(byLevel_.begin(), byLevel_.end(), [this](std::uint32_t a, std::uint32_t b) {
    const Level &x = levels_[a], &y = levels_[b];
    return x.pass != y.pass ? x.pass < y.pass : x.depths < y.depths;
  });
  // Counts become start positions, taken in drawing order: levels holding 3, 2 and 4 commands
  // start at 0, 3 and 5.
  std::uint32_t at = 0;
  for (const std::uint32_t l : byLevel_) {
    const std::uint32_t n = levels_[l].count;
    levels_[l].count = at;
    at += n;
  }
  order_.resize(kept_.size());
  // The start moves on with each command placed, so commands of one level keep their collection
  // order without a stable sort.
  for (const Kept& k : kept_) order_[levels_[k.level].count++] = &commands_[k.index];
}

void Drawable::Configure(const Props& props) {
  if (props.Has("visible")) visible_ = props.Bool("visible");
}

void QuadRenderer::Configure(const Props& props) {
  Drawable::Configure(props);
  if (props.Has("picture")) {
    const std::string path = props.Text("picture");
    // An empty path removes the picture, while an absent key leaves the current one. The
    // properties below get the same effect by passing the present value as fallback.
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
  // The reference is good only until the next Add, which may move the commands.
  DrawCommand& d = list.Add();
  d.kind = DrawKind::Picture;
  d.pass = DrawPass::World;
  // Negated so that an ascending sort paints farther quads first: z 5 becomes -5 and precedes z 1
  // at -1.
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
