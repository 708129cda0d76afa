#include "platform/ui/Sprite.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Props.h"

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
  if (!picture) return;
  const Picture& info = res.PictureInfo(picture);
  if (!widthGiven) size.x = static_cast<float>(info.width);
  if (!heightGiven) size.y = static_cast<float>(info.height);
}

}  // namespace

void Sprite::SetSpriteName(std::string_view name) {
  if (name == name_) return;  // games set sprites often; a missing one is looked up once
  name_.assign(name.data(), name.size());
  Resources& res = GetEngine().GetResources();
  picture_ = name_.empty() ? 0 : res.Sprite(name_);
  TakePictureSize(res, picture_, size_, widthGiven_, heightGiven_);
}

void Sprite::Collect(DrawList& list) {
  if (!name_.empty() && !picture_) return;
  DrawCommand* d = AddCommand(list, size_);
  if (!d) return;
  d->kind = picture_ ? DrawKind::Picture : DrawKind::Rect;
  d->picture = picture_;
  d->fill = fillMode_;
  d->fillAmount = fillAmount_;
  d->fillInvert = invert_;
}

void Sprite::Configure(const Props& props) {
  CheckPropertyKeys(props, {"visible", "depth", "world", "color", "alpha", "name", "width", "height",
                            "fillAmount", "fillMode", "invert"});
  Widget::Configure(props);
  if (props.Has("width")) {
    size_.x = props.Float("width");
    widthGiven_ = true;
  }
  if (props.Has("height")) {
    size_.y = props.Float("height");
    heightGiven_ = true;
  }
  if (props.Has("name")) SetSpriteName(props.Text("name"));
  TakePictureSize(GetEngine().GetResources(), picture_, size_, widthGiven_, heightGiven_);
  if (props.Has("fillAmount")) SetFillAmount(props.Float("fillAmount"));
  if (props.Has("fillMode")) fillMode_ = ParseFillMode(props);
  invert_ = props.Bool("invert", invert_);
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
  if (!picture_) return;
  DrawCommand* d = AddCommand(list, size_);
  if (!d) return;
  d->kind = DrawKind::Picture;
  d->picture = picture_;
  d->uvOffset = uvOffset;
  d->uvScale = uvScale;
}

void PictureWidget::Configure(const Props& props) {
  CheckPropertyKeys(props, {"visible", "depth", "world", "color", "alpha", "picture", "width", "height",
                            "uvOffset", "uvScale"});
  Widget::Configure(props);
  if (props.Has("width")) {
    size_.x = props.Float("width");
    widthGiven_ = true;
  }
  if (props.Has("height")) {
    size_.y = props.Float("height");
    heightGiven_ = true;
  }
  if (props.Has("picture")) SetPicture(props.Text("picture"));
  uvOffset = props.Vector("uvOffset", {uvOffset.x, uvOffset.y, 0}).XY();
  uvScale = props.Vector("uvScale", {uvScale.x, uvScale.y, 0}).XY();
}

}  // namespace pellmoor
