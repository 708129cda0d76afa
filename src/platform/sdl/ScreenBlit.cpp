#include "platform/sdl/ScreenBlit.h"

#include <algorithm>
#include <cstring>

namespace pellmoor {
namespace {

using Pixel = std::uint32_t;

constexpr int kMaxSide = 32767;  // SDL's stretch steps are 16.16 fixed point

constexpr Pixel Channel(Pixel p, int shift) { return (p >> shift) & 0xFF; }
constexpr Pixel Pack(Pixel a, Pixel r, Pixel g, Pixel b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// SDL's two blends. A stretched or tinted copy goes through its general blitter, which tints, then
// premultiplies by the alpha, then adds what shows through, dividing by 255 at each step. An untinted copy
// of the same size goes through its alpha blitter, which shifts by 8 instead and keeps fully clear and
// fully opaque pixels exact.
struct TintedBlend {
  Pixel mr, mg, mb, ma;
  bool colour;  // a colour tint
  Pixel operator()(Pixel s, Pixel d) const {
    Pixel a = s >> 24;
    if (ma != 255) a = a * ma / 255;
    if (a == 0) return d;
    Pixel r = Channel(s, 16), g = Channel(s, 8), b = Channel(s, 0);
    if (colour) {
      r = r * mr / 255;
      g = g * mg / 255;
      b = b * mb / 255;
    }
    if (a == 255) return Pack(255, r, g, b);
    const Pixel keep = 255 - a;
    r = r * a / 255 + keep * Channel(d, 16) / 255;
    g = g * a / 255 + keep * Channel(d, 8) / 255;
    b = b * a / 255 + keep * Channel(d, 0) / 255;
    return Pack(a + keep * (d >> 24) / 255, r, g, b);
  }
};

struct PlainBlend {
  Pixel operator()(Pixel s, Pixel d) const {
    const Pixel a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const Pixel keep = 255 - a;
    const Pixel r = ((Channel(s, 16) * a) >> 8) + ((Channel(d, 16) * keep) >> 8);
    const Pixel g = ((Channel(s, 8) * a) >> 8) + ((Channel(d, 8) * keep) >> 8);
    const Pixel b = ((Channel(s, 0) * a) >> 8) + ((Channel(d, 0) * keep) >> 8);
    return Pack(((255 * a) >> 8) + (((d >> 24) * keep) >> 8), r, g, b);
  }
};

// Without blending a tinted copy replaces the pixel with the tinted picture.
struct TintedCopy {
  Pixel mr, mg, mb, ma;
  Pixel operator()(Pixel s, Pixel) const {
    return Pack((s >> 24) * ma / 255, Channel(s, 16) * mr / 255, Channel(s, 8) * mg / 255,
                Channel(s, 0) * mb / 255);
  }
};

struct PlainCopy {
  Pixel operator()(Pixel s, Pixel) const { return s; }
};

// The screen part a copy covers, and where its sampling starts.
struct Span {
  int x0, x1, y0, y1;  // screen, half open
};

Span Clip(const PixelView& screen, BlitRect dst) {
  return {std::max(0, dst.x), std::min(screen.width, dst.x + dst.w), std::max(0, dst.y),
          std::min(screen.height, dst.y + dst.h)};
}

// SDL's stretch: step = (source << 16) / destination, the first sample half a step in, every sample at
// its position's whole part; clipping keeps the positions of the whole copy.
inline int Sample(std::uint32_t step, int i) {
  return static_cast<int>((step / 2 + step * static_cast<std::uint32_t>(i)) >> 16);
}

template <class Op>
void Stretch(const PixelView& screen, const PixelView& picture, BlitRect src, BlitRect dst, const Span& s,
             std::vector<int>& columns, Op op) {
  const auto stepX = (static_cast<std::uint32_t>(src.w) << 16) / static_cast<std::uint32_t>(dst.w);
  const auto stepY = (static_cast<std::uint32_t>(src.h) << 16) / static_cast<std::uint32_t>(dst.h);
  columns.resize(static_cast<std::size_t>(s.x1 - s.x0));
  for (int x = s.x0; x < s.x1; ++x)
    columns[static_cast<std::size_t>(x - s.x0)] = src.x + Sample(stepX, x - dst.x);
  const int* cols = columns.data();
  const int n = s.x1 - s.x0;
  for (int y = s.y0; y < s.y1; ++y) {
    const Pixel* from = picture.Row(src.y + Sample(stepY, y - dst.y));
    Pixel* to = screen.Row(y) + s.x0;
    for (int i = 0; i < n; ++i) to[i] = op(from[cols[i]], to[i]);
  }
}

template <class Op>
void Straight(const PixelView& screen, const PixelView& picture, BlitRect src, BlitRect dst, const Span& s,
              Op op) {
  const int n = s.x1 - s.x0;
  for (int y = s.y0; y < s.y1; ++y) {
    const Pixel* from = picture.Row(src.y + (y - dst.y)) + src.x + (s.x0 - dst.x);
    Pixel* to = screen.Row(y) + s.x0;
    for (int i = 0; i < n; ++i) to[i] = op(from[i], to[i]);
  }
}

// One picture pixel over every screen pixel of the span: d' = add + d * keep / 255 (or the shifting
// blend's own rounding), a byte at a time so that the compiler can do many at once.
void Veil(const PixelView& screen, const Span& s, const std::uint8_t add[4], std::uint8_t keep,
          bool shifting) {
  const std::size_t bytes = static_cast<std::size_t>(s.x1 - s.x0) * 4;
  const unsigned k = keep;
  for (int y = s.y0; y < s.y1; ++y) {
    auto* row = reinterpret_cast<std::uint8_t*>(screen.Row(y) + s.x0);
    if (shifting) {
      for (std::size_t i = 0; i < bytes; i += 4)
        for (std::size_t c = 0; c < 4; ++c)
          row[i + c] = static_cast<std::uint8_t>(add[c] + ((row[i + c] * k) >> 8));
    } else {
      for (std::size_t i = 0; i < bytes; i += 4)
        for (std::size_t c = 0; c < 4; ++c) {
          const unsigned v = row[i + c] * k;
          row[i + c] = static_cast<std::uint8_t>(add[c] + ((v + 1 + (v >> 8)) >> 8));  // v / 255, exactly
        }
    }
  }
}

void Fill(const PixelView& screen, const Span& s, Pixel p) {
  for (int y = s.y0; y < s.y1; ++y) std::fill(screen.Row(y) + s.x0, screen.Row(y) + s.x1, p);
}

// The bytes of a pixel in memory order (little-endian: blue, green, red, alpha).
void Bytes(Pixel p, std::uint8_t out[4]) {
  for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>(p >> (8 * c));
}

}  // namespace

bool IsUniform(const PixelView& picture) {
  if (picture.width <= 0 || picture.height <= 0) return false;
  const Pixel first = picture.pixels[0];
  for (int y = 0; y < picture.height; ++y) {
    const Pixel* row = picture.Row(y);
    for (int x = 0; x < picture.width; ++x)
      if (row[x] != first) return false;
  }
  return true;
}

bool ScreenBlitter::Copy(const PixelView& screen, const PixelView& picture, BlitRect src, BlitRect dst,
                         BlitTint tint, bool blend, bool uniform) {
  if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > picture.width ||
      src.y + src.h > picture.height)
    return false;
  if (dst.w <= 0 || dst.h <= 0 || src.w > kMaxSide || src.h > kMaxSide || dst.w > kMaxSide ||
      dst.h > kMaxSide)
    return false;
  const Span s = Clip(screen, dst);
  if (s.x0 >= s.x1 || s.y0 >= s.y1) return true;  // nothing of it on the screen
  const bool stretched = src.w != dst.w || src.h != dst.h;
  // SDL stretches a copy that crosses the screen's edge into a picture of its own first, then copies that
  // as a plain copy of the same size, with the plain copy's blend.
  const bool inside =
      dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= screen.width && dst.y + dst.h <= screen.height;
  const bool general = stretched && inside;
  const bool tinted = !tint.None();
  const bool colour = tint.r != 255 || tint.g != 255 || tint.b != 255;

  if (uniform) {
    const Pixel p = picture.Row(src.y)[src.x];
    if (!blend) {
      Fill(screen, s, tinted ? TintedCopy{tint.r, tint.g, tint.b, tint.a}(p, 0) : p);
      return true;
    }
    const bool shifting = !general && !tinted;
    Pixel a = p >> 24;
    if (!shifting && tint.a != 255) a = a * tint.a / 255;
    if (a == 0) return true;
    if (a == 255) {
      Fill(screen, s, shifting ? p : TintedBlend{tint.r, tint.g, tint.b, tint.a, colour}(p, 0));
      return true;
    }
    // What the picture adds to every channel, alpha included, when what shows through is 0.
    std::uint8_t add[4];
    Bytes(shifting ? PlainBlend{}(p, 0) : TintedBlend{tint.r, tint.g, tint.b, tint.a, colour}(p, 0), add);
    Veil(screen, s, add, static_cast<std::uint8_t>(255 - a), shifting);
    return true;
  }

  auto draw = [&](auto op) {
    if (stretched)
      Stretch(screen, picture, src, dst, s, columns_, op);
    else
      Straight(screen, picture, src, dst, s, op);
  };
  if (!blend && !tinted) {
    if (!stretched) {
      for (int y = s.y0; y < s.y1; ++y)
        std::memcpy(screen.Row(y) + s.x0, picture.Row(src.y + (y - dst.y)) + src.x + (s.x0 - dst.x),
                    static_cast<std::size_t>(s.x1 - s.x0) * sizeof(Pixel));
      return true;
    }
    draw(PlainCopy{});
  } else if (!blend) {
    draw(TintedCopy{tint.r, tint.g, tint.b, tint.a});
  } else if (!general && !tinted) {
    draw(PlainBlend{});
  } else {
    draw(TintedBlend{tint.r, tint.g, tint.b, tint.a, colour});
  }
  return true;
}

}  // namespace pellmoor
