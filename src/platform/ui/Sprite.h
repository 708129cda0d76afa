// Sprites and pictures: rectangles drawn with a UI sprite of the generated atlas (by name, "ui/<name>") or
// with any picture resource (by path), in a colour. A sprite can be filled partly (bars, cooldowns): the
// fill amount, clamped to 0..1, and the fill mode reach the renderer with the draw command; with fill mode
// none the fill amount is kept but not drawn. Width and height default to the picture's own size.
#pragma once
#include <string>
#include <string_view>

#include "platform/ui/Widget.h"

namespace pellmoor {

class Sprite : public Widget {
 public:
  // An empty name draws a plain rectangle in the sprite's colour; a name without a picture draws nothing.
  void SetSpriteName(std::string_view name);
  const std::string& SpriteName() const { return name_; }
  PictureId PictureHandle() const { return picture_; }
  void SetPictureId(PictureId p) override { picture_ = p; }

  void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }
  float FillAmount() const { return fillAmount_; }
  void SetFillMode(FillMode mode) { fillMode_ = mode; }
  FillMode GetFillMode() const { return fillMode_; }
  void SetFillInvert(bool invert) { invert_ = invert; }

  void SetSize(Vec2 size) {
    size_ = size;
    widthGiven_ = heightGiven_ = true;
  }
  Vec2 LocalSize() const override { return size_; }
  void Collect(DrawList& list) override;
  void Configure(const Props& props) override;

 private:
  struct Values;
  std::string name_;
  PictureId picture_ = 0;
  Vec2 size_{0, 0};
  bool widthGiven_ = false, heightGiven_ = false;
  float fillAmount_ = 1;
  FillMode fillMode_ = FillMode::None;
  bool invert_ = false;
};

// A picture resource drawn as a widget (item and artifact pictures, maps), with a texture offset and
// tiling. "Picture" in scene files.
class PictureWidget : public Widget {
 public:
  // A resource path ("texture/item/Sword_1"); empty clears the picture.
  void SetPicture(std::string_view path);
  void SetPictureId(PictureId p) override;
  PictureId PictureHandle() const { return picture_; }
  // The last segment of the picture's path ("Sword_1"), which item panels use to find the item row.
  const std::string& PictureName() const;

  Vec2 uvOffset{0, 0};
  Vec2 uvScale{1, 1};

  void SetSize(Vec2 size) {
    size_ = size;
    widthGiven_ = heightGiven_ = true;
  }
  Vec2 LocalSize() const override { return size_; }
  void Collect(DrawList& list) override;
  void Configure(const Props& props) override;

 private:
  struct Values;
  PictureId picture_ = 0;
  Vec2 size_{0, 0};
  bool widthGiven_ = false, heightGiven_ = false;
};

}  // namespace pellmoor
