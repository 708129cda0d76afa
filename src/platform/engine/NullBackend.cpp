/*
 * Estimates text size by arithmetic and queues controller changes. The NullPad setters append to
 * one pending list, and Deliver replays it into Input in the order it was filled, then empties it.
 */
#include "platform/engine/NullBackend.h"

#include "platform/engine/Log.h"

namespace pellmoor {

bool NullRenderer::Capture(const std::string& path) {
  log::Warning("the null renderer draws no pixels; no screenshot written to " + path);
  return false;
}

Vec2 NullRenderer::MeasureText(FontId, float size, std::string_view text) {
  // Count code points, not bytes, and give CJK-range characters a full em.
  float width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length of a UTF-8 sequence. At size 10, "aé" is two narrow
    // characters, 11 wide, and "中" takes three bytes and is 10 wide. A sequence cut short just
    // steps past the end and stops the loop.
    const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    width += len >= 3 ? size : size * 0.55f;
    i += static_cast<std::size_t>(len);
  }
  return {width, size * 1.2f};
}

}  // namespace pellmoor

namespace pellmoor {

bool NullPad::Plug() {
  if (plugged_) return false;
  // The flag changes at once, though Input hears of it only at Deliver, so a button set right
  // after Plug is accepted and queued behind it.
  plugged_ = true;
  pending_.push_back({Change::Kind::Plug});
  return true;
}

void NullPad::Unplug() {
  if (!plugged_) return;
  plugged_ = false;
  pending_.push_back({Change::Kind::Unplug});
}

void NullPad::SetButton(PadButton b, bool down) {
  if (plugged_) pending_.push_back({Change::Kind::Button, b, PadAxis::LeftX, down ? 1.0f : 0.0f});
}

void NullPad::SetAxis(PadAxis a, float value) {
  if (plugged_) pending_.push_back({Change::Kind::Axis, PadButton::A, a, value});
}

void NullPad::Deliver(Input& input) {
  // Order matters: SetPadConnected clears buttons and axes when the connection changes, so a press
  // replayed ahead of its Plug would be lost.
  for (const Change& c : pending_) {
    switch (c.kind) {
      case Change::Kind::Plug:
        input.SetPadConnected(true);
        break;
      case Change::Kind::Unplug:
        input.SetPadConnected(false);
        break;
      case Change::Kind::Button:
        input.SetPadButton(c.button, c.value > 0);
        break;
      case Change::Kind::Axis:
        input.SetPadAxis(c.axis, c.value);
        break;
    }
  }
  pending_.clear();
}

}  // namespace pellmoor
