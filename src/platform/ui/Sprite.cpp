/*
 * Sets up two kinds of rectangle widget from scene nodes and turns each into at most one draw
 * command per Collect. Configure first reads the node into a Values struct through NodeValues,
 * which keeps the result for later copies of the same node, and then applies it to the widget. The
 * order of applying matters: explicit sizes set their flags before the picture's size fills the
 * axes whose flag is still off. Setters called by game code share the same size and flags.
 */
#include "platform/ui/Sprite.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Props.h"
#include "platform/ui/NodeValues.h"

namespace pellmoor {
namespace {

FillMode ParseFillMode(const Props& props) {
  const std::string m = props.Text("fillMode");
  if (m == "none") return FillMode::None;
  if (m == "horizontal") return FillMode::Horizontal;
  if (m == "vertical") return FillMode::Vertical;
  if (m == "radial") return FillMode::Radial;
  props.Fail("fillMode", "expected none, horizontal, vertical or radial");
}

// The picture's own size on every axis the scene did not give.
void TakePictureSize(const Resources& res, PictureId picture, Vec2& size, bool widthGiven, bool heightGiven) {
  // Without a picture the size stays as it was, so clearing a picture does not collapse the widget
  // to zero.
  if (!picture) return;
  const Picture& info = res.PictureInfo(picture);
  // Each axis is decided alone: a 64 by 32 picture with a given width of 100 ends up 100 by 32.
  if (!widthGiven) size.x = static_cast<float>(info.width);
  if (!heightGiven) size.y = static_cast<float>(info.height);
}

}  // namespace

void Sprite::SetSpriteName(std::string_view name) {
  // The name is stored even when the lookup finds nothing, so repeating a missing name also ends
  // here.
  if (name == name_) return;  // games set sprites often; a missing one is looked up once
  name_.assign(name.data(), name.size());
  Resources& res = GetEngine().GetResources();
  picture_ = name_.empty() ? 0 : res.Sprite(name_);
  TakePictureSize(res, picture_, size_, widthGiven_, heightGiven_);
}

void Sprite::Collect(DrawList& list) {
  if (!name_.empty() && !picture_) return;
  // No command may come back, and then there is nothing to fill in.
  DrawCommand* d = AddCommand(list, size_);
  if (!d) return;
  d->kind = picture_ ? DrawKind::Picture : DrawKind::Rect;
  d->picture = picture_;
  d->fill = fillMode_;
  d->fillAmount = fillAmount_;
  d->fillInvert = invert_;
}

// An absent optional means the node lacks the key, and Configure then leaves that part of the
// widget alone.
struct Sprite::Values {
  WidgetValues widget;
  std::optional<float> width, height;
  std::optional<std::string> name;
  PictureId picture = 0;  // of `name`, looked up once for the node
  std::optional<float> fillAmount;
  std::optional<FillMode> fillMode;
  std::optional<bool> invert;
};

void Sprite::Configure(const Props& props) {
  Values scratch;
  // The reader captures nothing and writes only to `out`, because its result may serve other
  // sprites made from the same node; the state of this sprite must not leak into it.
  const Values& v = NodeValues(props, scratch, [](const Props& p, Values& out) {
    CheckPropertyKeys(p, {"visible", "depth", "world", "color", "alpha", "name", "width", "height",
                          "fillAmount", "fillMode", "invert"});
    ReadWidget(p, out.widget);
    auto number = [&p](std::string_view k) { return p.Float(k); };
    out.width = IfGiven<float>(p, "width", number);
    out.height = IfGiven<float>(p, "height", number);
    out.name = IfGiven<std::string>(p, "name", [&p](std::string_view k) { return p.Text(k); });
    if (out.name && !out.name->empty())
      out.picture = p.Owner().OwnerScene().GetEngine().GetResources().Sprite(*out.name);
    out.fillAmount = IfGiven<float>(p, "fillAmount", number);
    out.fillMode = IfGiven<FillMode>(p, "fillMode", [&p](std::string_view) { return ParseFillMode(p); });
    out.invert = IfGiven<bool>(p, "invert", [&p](std::string_view k) { return p.Bool(k); });
  });
  ApplyWidget(props, v.widget);
  if (v.width) {
    size_.x = *v.width;
    widthGiven_ = true;
  }
  if (v.height) {
    size_.y = *v.height;
    heightGiven_ = true;
  }
  // An unchanged name keeps the current picture; an empty one brings id 0 with it, since the
  // reader skips the lookup.
  if (v.name && *v.name != name_) {
    name_ = *v.name;
    picture_ = v.picture;
  }
  // Runs after both flags are settled, and also when the node gave no name, so a picture already
  // held still sizes the open axes.
  TakePictureSize(GetEngine().GetResources(), picture_, size_, widthGiven_, heightGiven_);
  // Goes through the setter for its clamp: 1.5 from the node becomes 1.
  if (v.fillAmount) SetFillAmount(*v.fillAmount);
  if (v.fillMode) fillMode_ = *v.fillMode;
  if (v.invert) invert_ = *v.invert;
}

void PictureWidget::SetPicture(std::string_view path) {
  SetPictureId(path.empty() ? 0 : GetEngine().GetResources().LoadPicture(path));
}

void PictureWidget::SetPictureId(PictureId p) {
  picture_ = p;
  TakePictureSize(GetEngine().GetResources(), picture_, size_, widthGiven_, heightGiven_);
}

const std::string& PictureWidget::PictureName() const {
  return GetEngine().GetResources().PictureInfo(picture_).name;
}

void PictureWidget::Collect(DrawList& list) {
  // Unlike a sprite with an empty name, a widget without a picture draws no plain rectangle.
  if (!picture_) return;
  DrawCommand* d = AddCommand(list, size_);
  if (!d) return;
  d->kind = DrawKind::Picture;
  d->picture = picture_;
  d->uvOffset = uvOffset;
  d->uvScale = uvScale;
}

// Keeps the picture as a path, not an id, so SetPicture resolves it for each widget configured.
struct PictureWidget::Values {
  WidgetValues widget;
  std::optional<float> width, height;
  std::optional<std::string> picture;
  std::optional<Vec2> uvOffset, uvScale;
};

void PictureWidget::Configure(const Props& props) {
  Values scratch;
  const Values& v = NodeValues(props, scratch, [](const Props& p, Values& out) {
    CheckPropertyKeys(p, {"visible", "depth", "world", "color", "alpha", "picture", "width", "height",
                          "uvOffset", "uvScale"});
    ReadWidget(p, out.widget);
    auto number = [&p](std::string_view k) { return p.Float(k); };
    out.width = IfGiven<float>(p, "width", number);
    out.height = IfGiven<float>(p, "height", number);
    out.picture = IfGiven<std::string>(p, "picture", [&p](std::string_view k) { return p.Text(k); });
    // Given as one number or two, the value alone decides both axes.
    auto pair = [&p](std::string_view k) { return p.Vector(k).XY(); };
    out.uvOffset = IfGiven<Vec2>(p, "uvOffset", pair);
    out.uvScale = IfGiven<Vec2>(p, "uvScale", pair);
  });
  ApplyWidget(props, v.widget);
  if (v.width) {
    size_.x = *v.width;
    widthGiven_ = true;
  }
  if (v.height) {
    size_.y = *v.height;
    heightGiven_ = true;
  }
  // Must follow the width and height above: SetPicture sizes the axes whose flags are off.
  if (v.picture) SetPicture(*v.picture);
  if (v.uvOffset) uvOffset = *v.uvOffset;
  if (v.uvScale) uvScale = *v.uvScale;
}

}  // namespace pellmoor
