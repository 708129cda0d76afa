/*
 * Turns a side and a pixel offset into a world position and moves the object there. Target picks
 * the point in screen units measured from the centre, with y upward, adds the offset and converts
 * the sum for the UI pass; Reanchor takes that to world units. Configure only stores settings, so
 * a change shows at the next Reanchor.
 */
#include "platform/ui/Anchor.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Props.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/Widget.h"

namespace pellmoor {

void Anchor::Describe(TypeBuilder<Anchor>& b) { b.Op("Reanchor", &Anchor::Reanchor); }

Vec2 Anchor::Target() const {
  // Half extents: on the 1280 x 720 screen w is 640 and h is 360, so TopRight with an offset of
  // {-20, -10} gives {620, 350} before the conversion.
  const float w = kScreenWidth * 0.5f, h = kScreenHeight * 0.5f;
  Vec2 p;
  switch (side) {
    case AnchorSide::Center:
      p = {0, 0};
      break;
    case AnchorSide::Left:
      p = {-w, 0};
      break;
    case AnchorSide::Right:
      p = {w, 0};
      break;
    case AnchorSide::Top:
      p = {0, h};
      break;
    case AnchorSide::Bottom:
      p = {0, -h};
      break;
    case AnchorSide::TopLeft:
      p = {-w, h};
      break;
    case AnchorSide::TopRight:
      p = {w, h};
      break;
    case AnchorSide::BottomLeft:
      p = {-w, -h};
      break;
    case AnchorSide::BottomRight:
      p = {w, -h};
      break;
  }
  return ScreenToUi(GetEngine(), p + offset);
}

void Anchor::Reanchor() {
  SceneObject& o = Object();
  const Vec3 world = PixelsToWorld(Target());
  // z is carried over, so anchoring leaves the object's depth alone.
  o.SetPosition({world.x, world.y, o.Position().z});
}

void Anchor::Configure(const Props& props) {
  CheckPropertyKeys(props, {"side", "offset", "runOnlyOnce"});
  if (props.Has("side")) {
    static constexpr struct {
      const char* name;
      AnchorSide side;
    } kSides[] = {{"center", AnchorSide::Center},
                  {"left", AnchorSide::Left},
                  {"right", AnchorSide::Right},
                  {"top", AnchorSide::Top},
                  {"bottom", AnchorSide::Bottom},
                  {"topLeft", AnchorSide::TopLeft},
                  {"topRight", AnchorSide::TopRight},
                  {"bottomLeft", AnchorSide::BottomLeft},
                  {"bottomRight", AnchorSide::BottomRight}};
    const std::string s = props.Text("side");
    bool found = false;
    for (const auto& k : kSides)
      if (s == k.name) {
        side = k.side;
        found = true;
      }
    if (!found)
      props.Fail("side",
                 "expected center, left, right, top, bottom, topLeft, topRight, bottomLeft or bottomRight");
  }
  // The present values serve as defaults, so a key left out changes nothing.
  offset = props.Vector("offset", {offset.x, offset.y, 0}).XY();
  runOnlyOnce = props.Bool("runOnlyOnce", runOnlyOnce);
}

}  // namespace pellmoor
