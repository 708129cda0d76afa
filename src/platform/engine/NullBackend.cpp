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
    const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    width += len >= 3 ? size : size * 0.55f;
    i += static_cast<std::size_t>(len);
  }
  return {width, size * 1.2f};
}

}  // namespace pellmoor
