// The base of everything the UI toolkit draws, and the panels that group widgets.
//
// UI objects live under a UI root scaled like the stage root (2/720, so local units are virtual pixels).
// A widget draws in the UI pass: its centre is its object's world position in pixels, its size in pixels
// is its width and height times the object's scale. A widget's own `depth` orders it among the widgets of
// its panel; the panel's depth (the nearest ancestor Panel, 0 without one) orders it among panels. A panel's
// alpha multiplies the alpha of every widget under it. A widget with `world` set draws in the world pass
// instead, ordered by z like the world's quads (floating numbers over monsters).
#pragma once
#include <initializer_list>
#include <optional>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Render.h"

namespace pellmoor {

class Props;
class SceneObject;

// Fails the scene load on a property key the component does not know, so a misspelt key is found at once.
void CheckPropertyKeys(const Props& props, std::initializer_list<std::string_view> known);

class Panel : public Component {
 public:
  float depth = 0;
  float alpha = 1;

  float Alpha() const { return alpha; }
  void SetAlpha(float a) { alpha = Clamp01(a); }
  void Configure(const Props& props) override;

 protected:
  std::uint8_t ExtraKinds() const override { return kPanel; }
};

// Marks the top of a UI tree and gives it the stage root's scale, so its local units are virtual pixels.
class UiRoot : public Component {
 public:
  static constexpr float kScale = 2.0f / kScreenHeight;
  UiRoot() = default;
  void Configure(const Props& props) override;
  void OnCreate() override;
};

// The panel a widget belongs to and what it contributes: the depth of the nearest Panel on the object or
// an ancestor, and the product of the alpha of every such panel.
struct PanelContext {
  Panel* panel = nullptr;
  float depth = 0;
  float alpha = 1;
};
PanelContext FindPanel(const SceneObject& object);

// An axis-aligned rectangle in virtual pixels.
struct PixelRect {
  Vec2 center;
  Vec2 size;  // never negative
  bool Contains(Vec2 p) const {
    return p.x >= center.x - size.x * 0.5f && p.x <= center.x + size.x * 0.5f &&
           p.y >= center.y - size.y * 0.5f && p.y <= center.y + size.y * 0.5f;
  }
};

class Widget : public Drawable {
 public:
  float depth = 0;
  bool world = false;

  Color GetColor() const override { return color_; }
  void SetColor(Color c) override { color_ = c; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  // A multiplier over the colour that buttons use for their pressed and disabled looks, so a colour the
  // game gives the widget is never overwritten by a press.
  Color Tint() const { return tint_; }
  void SetTint(Color t) { tint_ = t; }

  // Size in local units before the object's scale (a label's printed size).
  virtual Vec2 LocalSize() const = 0;
  // The centre relative to the object's position, in local units (a left-aligned label's text starts at
  // its position).
  virtual Vec2 LocalCenterOffset() const { return {}; }
  // Where the widget is drawn, in the pixels of its pass (before the camera's offset).
  PixelRect ScreenRect() const;

  void Configure(const Props& props) override;

 protected:
  // The keys every widget reads, as a node gives them.
  struct WidgetValues {
    std::optional<float> depth;
    std::optional<bool> world;
    std::optional<Color> color;
    std::optional<float> alpha;
  };
  static void ReadWidget(const Props& props, WidgetValues& v);
  // Applies them after the drawable's own keys, as Configure does.
  void ApplyWidget(const Props& props, const WidgetValues& v);

  // Adds a command with the fields every widget shares (pass, depths, centre, size, rotation, colour with
  // tint and panel alpha); null when the widget shows nothing this frame.
  DrawCommand* AddCommand(DrawList& list, Vec2 localSize);
  // The colour actually drawn, for `c` given by the widget: tint and panel alpha applied.
  Color Effective(Color c) const;

 private:
  Color color_;
  Color tint_;
  float panelAlpha_ = 1;
};

}  // namespace pellmoor
