// Pins an object to a side or corner of the screen (the logical screen is always 1280 x 720), plus an
// offset in virtual pixels. It anchors when it starts; with `runOnlyOnce` cleared it anchors every frame
// (after the frame hooks) until set again, and Reanchor() pins it at once on request.
#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pellmoor {

enum class AnchorSide : std::uint8_t {
  Center,
  Left,
  Right,
  Top,
  Bottom,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight
};

class Anchor : public Component {
 public:
  AnchorSide side = AnchorSide::Center;
  Vec2 offset{0, 0};
  bool runOnlyOnce = true;

  static void Describe(TypeBuilder<Anchor>& b);

  // The screen point the object is pinned to, in the pixels of the UI pass.
  Vec2 Target() const;
  void Reanchor();

  void OnStart() override { Reanchor(); }
  void OnLateFrame(float) override {
    if (!runOnlyOnce) Reanchor();
  }
  void Configure(const Props& props) override;
};

}  // namespace pellmoor
