// What a frame draws: the engine collects draw commands from drawable components into one reused list,
// sorts them (world before UI; world by depth, farther z first; UI by panel depth then widget depth) and
// hands the list to the back end. Positions are virtual screen pixels (1280 x 720, origin at the centre,
// y up); a world unit is 360 pixels, so the screen is 2 world units tall.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pellmoor {

inline constexpr float kScreenWidth = 1280;
inline constexpr float kScreenHeight = 720;
inline constexpr float kPixelsPerWorldUnit = kScreenHeight / 2;

using PictureId = std::uint32_t;  // 0: no picture
using FontId = std::uint16_t;     // 0: the default font

enum class DrawPass : std::uint8_t { World, Ui };
enum class DrawKind : std::uint8_t { Picture, Rect, Text };
enum class TextAlign : std::uint8_t { Left, Center, Right };
enum class FillMode : std::uint8_t { None, Horizontal, Vertical, Radial };

// A piece of text in one colour; the text it views is owned by the drawing component.
struct TextRun {
  std::string_view text;
  Color color;
};

struct DrawCommand {
  DrawKind kind = DrawKind::Picture;
  DrawPass pass = DrawPass::World;
  float depthMajor = 0;     // world: -z; UI: panel depth
  float depthMinor = 0;     // UI: widget depth
  std::uint32_t order = 0;  // collection order, breaks ties
  Vec2 center;
  Vec2 size;           // pixels; a negative x mirrors the picture
  float rotation = 0;  // degrees, counter-clockwise
  Color color;
  PictureId picture = 0;
  Vec2 uvOffset{0, 0};  // texture offset and tiling of the picture, in picture widths and heights
  Vec2 uvScale{1, 1};
  FillMode fill = FillMode::None;
  float fillAmount = 1;
  bool fillInvert = false;
  // Text.
  const TextRun* runs = nullptr;
  std::uint16_t runCount = 0;
  FontId font = 0;
  float fontSize = 0;
  TextAlign align = TextAlign::Center;
  float maxWidth = 0;  // wrap width in pixels, 0 for none
  bool outline = false;
  Color outlineColor{0, 0, 0, 1};
  // A drop shadow below and right of the text, in the shadow colour, taking its alpha from the text's.
  bool shadow = false;
  Color shadowColor{0, 0, 0, 0.75f};
};

class DrawList {
 public:
  DrawList() {
    commands_.reserve(4096);
    order_.reserve(4096);
    kept_.reserve(4096);
    levels_.reserve(1024);
    byLevel_.reserve(1024);
    table_.reserve(8192);
  }
  DrawCommand& Add() {
    commands_.emplace_back();
    commands_.back().order = static_cast<std::uint32_t>(commands_.size() - 1);
    return commands_.back();
  }
  void Clear() {
    commands_.clear();
    order_.clear();
  }
  // Sorts into drawing order, leaving out what cannot reach the screen through its pass's camera (what
  // the renderer would skip anyway); Sorted() then lists the commands front to back of the paint order.
  void Sort();
  // Whether a command can show nothing on the screen: clear, of no size, or wholly outside it. A text is
  // left out only when it lies well outside, since its printed size is a measure of its lines.
  bool OffScreen(const DrawCommand& d) const;
  const std::vector<const DrawCommand*>& Sorted() const { return order_; }
  const std::vector<DrawCommand>& Commands() const { return commands_; }
  std::size_t Size() const { return commands_.size(); }
  // Camera offsets in pixels: what sits at the camera's position is drawn at the screen's centre.
  Vec2 worldCamera;
  Vec2 uiCamera;

 private:
  // A frame's commands share few places in the order (two dozen at the height of a fight): each distinct
  // pass and depths is a level, the levels are sorted, and the commands are dealt out to them in the
  // order they came, which keeps that order among equal depths.
  struct Level {
    std::uint64_t depths;  // major depth above minor, each as an ordered integer
    std::uint32_t pass;
    std::uint32_t count;  // commands on it; then where its first goes in the order
  };
  struct Kept {
    std::uint32_t index;  // in commands_
    std::uint32_t level;
  };
  std::vector<DrawCommand> commands_;
  std::vector<const DrawCommand*> order_;
  std::vector<Kept> kept_;
  std::vector<Level> levels_;
  std::vector<std::uint32_t> byLevel_;  // levels in drawing order
  std::vector<std::int32_t> table_;     // open addressing: level of a pass and depths, or -1
};

// A component that draws. Renderers can be switched off (blinking) without deactivating their object.
class Drawable : public Component {
 public:
  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  virtual void Collect(DrawList& list) = 0;
  void Configure(const Props& props) override;
  // Tint and picture, as animation clips and blinking change them; widgets and quads override these.
  virtual Color GetColor() const { return {}; }
  virtual void SetColor(Color) {}
  virtual void SetPictureId(PictureId) {}

 private:
  bool visible_ = true;
};

// A textured quad in the world: a unit square scaled by the object's scale, with a material (main picture,
// tint and texture offset) as world objects, backgrounds and ground strips use.
class QuadRenderer : public Drawable {
 public:
  PictureId picture = 0;
  Color color;
  Vec2 textureOffset{0, 0};
  Vec2 textureScale{1, 1};
  Vec2 size{1, 1};   // in local units, before the object's scale
  Vec2 pivot{0, 0};  // offset of the quad's centre, in local units
  bool flipX = false;
  void Collect(DrawList& list) override;
  void Configure(const Props& props) override;
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  void SetPictureId(PictureId p) override { picture = p; }
};

// The point of view of a drawing pass; moving it (camera shake) moves what it draws the other way.
class Camera : public Component {
 public:
  bool ui = false;
  void Configure(const Props& props) override;
};

// World position (world units, y up, origin at the centre) to virtual screen pixels, without camera.
inline Vec2 WorldToPixels(Vec3 world) {
  return {world.x * kPixelsPerWorldUnit, world.y * kPixelsPerWorldUnit};
}
inline Vec3 PixelsToWorld(Vec2 px) { return {px.x / kPixelsPerWorldUnit, px.y / kPixelsPerWorldUnit, 0}; }

}  // namespace pellmoor
