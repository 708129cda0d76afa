#include "platform/sdl/ScreenBlit.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#define PELLMOOR_BLIT_SSE2 1
#endif

namespace pellmoor {
namespace {

using Pixel = std::uint32_t;

constexpr int kMaxSide = 32767;  // SDL's stretch steps are 16.16 fixed point

constexpr Pixel Channel(Pixel p, int shift) { return (p >> shift) & 0xFF; }
constexpr Pixel Pack(Pixel a, Pixel r, Pixel g, Pixel b) { return (a << 24) | (r << 16) | (g << 8) | b; }

#if PELLMOOR_BLIT_SSE2
// Four pixels at a time, each channel in a 16-bit lane (blue, green, red, alpha of one pixel, then the
// next). x / 255 for x up to 255 * 255 is exactly x * 0x8081 >> 23.
inline __m128i Div255(__m128i x) {
  return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}
// The pixels' alphas (one in each 32-bit lane) spread over the four channel lanes of their pixel.
inline void SpreadAlpha(__m128i a32, __m128i& lo, __m128i& hi) {
  const __m128i a16 = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
  lo = _mm_unpacklo_epi32(a16, a16);
  hi = _mm_unpackhi_epi32(a16, a16);
}
// The alpha lanes set to 255: both blends treat the source's alpha channel as a full one.
inline __m128i FullAlphaLane(__m128i x) {
  return _mm_or_si128(_mm_and_si128(x, _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1)),
                      _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
}
#endif

// SDL's two blends. A stretched or tinted copy goes through its general blitter, which tints, then
// premultiplies by the alpha, then adds what shows through, dividing by 255 at each step. An untinted copy
// of the same size goes through its alpha blitter, which shifts by 8 instead and keeps fully clear and
// fully opaque pixels exact.
struct TintedBlend {
  static constexpr bool kFour = true;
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
#if PELLMOOR_BLIT_SSE2
  // The same without its shortcuts, which change nothing (a clear pixel adds 0 and keeps all of what is
  // behind, an opaque one keeps none of it), for four pixels at `to`.
  void Four(__m128i s, Pixel* to) const {
    const __m128i zero = _mm_setzero_si128();
    __m128i a32 = _mm_srli_epi32(s, 24);
    if (ma != 255) a32 = Div255(_mm_mullo_epi16(a32, _mm_set1_epi32(static_cast<int>(ma))));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a32, zero)) == 0xFFFF) return;
    auto* at = reinterpret_cast<__m128i*>(to);
    if (!colour && _mm_movemask_epi8(_mm_cmpeq_epi32(a32, _mm_set1_epi32(255))) == 0xFFFF) {
      _mm_storeu_si128(at, s);
      return;
    }
    const __m128i d = _mm_loadu_si128(at);
    __m128i alo, ahi;
    SpreadAlpha(a32, alo, ahi);
    __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
    if (colour) {
      const auto r = static_cast<short>(mr), g = static_cast<short>(mg), b = static_cast<short>(mb);
      const __m128i m = _mm_set_epi16(255, r, g, b, 255, r, g, b);
      slo = Div255(_mm_mullo_epi16(slo, m));
      shi = Div255(_mm_mullo_epi16(shi, m));
    }
    slo = FullAlphaLane(slo);
    shi = FullAlphaLane(shi);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
    const __m128i lo = _mm_add_epi16(Div255(_mm_mullo_epi16(slo, alo)),
                                     Div255(_mm_mullo_epi16(dlo, _mm_sub_epi16(full, alo))));
    const __m128i hi = _mm_add_epi16(Div255(_mm_mullo_epi16(shi, ahi)),
                                     Div255(_mm_mullo_epi16(dhi, _mm_sub_epi16(full, ahi))));
    _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
  }
#endif
};

struct PlainBlend {
  static constexpr bool kFour = true;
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
#if PELLMOOR_BLIT_SSE2
  void Four(__m128i s, Pixel* to) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a32 = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(a32, zero);
    const __m128i solid = _mm_cmpeq_epi32(a32, _mm_set1_epi32(255));
    // Pixel art is mostly runs of clear and of opaque pixels.
    if (_mm_movemask_epi8(clear) == 0xFFFF) return;
    auto* at = reinterpret_cast<__m128i*>(to);
    if (_mm_movemask_epi8(solid) == 0xFFFF) {
      _mm_storeu_si128(at, s);
      return;
    }
    const __m128i d = _mm_loadu_si128(at);
    __m128i alo, ahi;
    SpreadAlpha(a32, alo, ahi);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i slo = FullAlphaLane(_mm_unpacklo_epi8(s, zero)),
                  shi = FullAlphaLane(_mm_unpackhi_epi8(s, zero));
    const __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
    const __m128i lo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(slo, alo), 8),
                                     _mm_srli_epi16(_mm_mullo_epi16(dlo, _mm_sub_epi16(full, alo)), 8));
    const __m128i hi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(shi, ahi), 8),
                                     _mm_srli_epi16(_mm_mullo_epi16(dhi, _mm_sub_epi16(full, ahi)), 8));
    const __m128i mixed = _mm_packus_epi16(lo, hi);
    _mm_storeu_si128(at, _mm_or_si128(_mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(solid, s)),
                                      _mm_andnot_si128(_mm_or_si128(clear, solid), mixed)));
  }
#endif
};

// Without blending a tinted copy replaces the pixel with the tinted picture.
struct TintedCopy {
  static constexpr bool kFour = false;
  Pixel mr, mg, mb, ma;
  Pixel operator()(Pixel s, Pixel) const {
    return Pack((s >> 24) * ma / 255, Channel(s, 16) * mr / 255, Channel(s, 8) * mg / 255,
                Channel(s, 0) * mb / 255);
  }
};

struct PlainCopy {
  static constexpr bool kFour = false;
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
void Stretch(const PixelView& screen, const PixelView& picture, const PictureShape* shape, BlitRect src,
             BlitRect dst, const Span& s, bool blended, bool solidCopies, std::vector<int>& columns, Op op) {
  const auto stepX = (static_cast<std::uint32_t>(src.w) << 16) / static_cast<std::uint32_t>(dst.w);
  const auto stepY = (static_cast<std::uint32_t>(src.h) << 16) / static_cast<std::uint32_t>(dst.h);
  columns.resize(static_cast<std::size_t>(s.x1 - s.x0));
  for (int x = s.x0; x < s.x1; ++x)
    columns[static_cast<std::size_t>(x - s.x0)] = src.x + Sample(stepX, x - dst.x);
  const int* cols = columns.data();
  const int n = s.x1 - s.x0;
  int copiedRow = -1;  // the picture row the screen row above is a plain copy of
  for (int y = s.y0; y < s.y1; ++y) {
    const int row = src.y + Sample(stepY, y - dst.y);
    const Pixel* from = picture.Row(row);
    Pixel* to = screen.Row(y) + s.x0;
    // A row the picture leaves clear adds nothing to a blend; a row that is a plain copy of the
    // picture's row is the row above again when both sample the same one (stretching up).
    const int kind = shape && blended ? shape->KindOver(row, src.x, src.x + src.w) : -1;
    if (kind == PictureShape::kClear) {
      copiedRow = -1;
      continue;
    }
    // Every pixel of the row comes out as the picture's own.
    const bool plain = blended ? kind == PictureShape::kSolid && solidCopies : std::is_same_v<Op, PlainCopy>;
    if (plain) {
      if (row == copiedRow) {
        std::memcpy(to, screen.Row(y - 1) + s.x0, static_cast<std::size_t>(n) * sizeof(Pixel));
      } else {
        for (int i = 0; i < n; ++i) to[i] = from[cols[i]];
        copiedRow = row;
      }
      continue;
    }
    copiedRow = -1;
    int i = 0;
#if PELLMOOR_BLIT_SSE2
    if constexpr (Op::kFour)
      for (; i + 4 <= n; i += 4) {
        const __m128i sp =
            _mm_set_epi32(static_cast<int>(from[cols[i + 3]]), static_cast<int>(from[cols[i + 2]]),
                          static_cast<int>(from[cols[i + 1]]), static_cast<int>(from[cols[i]]));
        op.Four(sp, to + i);
      }
#endif
    for (; i < n; ++i) to[i] = op(from[cols[i]], to[i]);
  }
}

template <class Op>
void Pixels(const Pixel* from, Pixel* to, int n, Op op) {
  int i = 0;
#if PELLMOOR_BLIT_SSE2
  if constexpr (Op::kFour)
    for (; i + 4 <= n; i += 4) op.Four(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)), to + i);
#endif
  for (; i < n; ++i) to[i] = op(from[i], to[i]);
}

// A copy of the same size. With the picture's runs, a blend skips clear runs, and moves opaque ones whole
// when it keeps opaque pixels as they are (`solidCopies`); the rest goes pixel by pixel.
template <class Op>
void Straight(const PixelView& screen, const PixelView& picture, const PictureShape* shape, BlitRect src,
              BlitRect dst, const Span& s, bool blended, bool solidCopies, Op op) {
  const int n = s.x1 - s.x0;
  const int first = src.x + (s.x0 - dst.x);  // picture column under s.x0
  for (int y = s.y0; y < s.y1; ++y) {
    const int row = src.y + (y - dst.y);
    const Pixel* from = picture.Row(row) + first;
    Pixel* to = screen.Row(y) + s.x0;
    if (!shape || !blended) {
      Pixels(from, to, n, op);
      continue;
    }
    const std::uint32_t* runs = shape->RunsBegin(row);
    const std::uint32_t* end = shape->RunsEnd(row);
    // The last run starting at or before the first column.
    const std::uint32_t* r =
        std::upper_bound(runs, end, static_cast<std::uint32_t>(first),
                         [](std::uint32_t x, std::uint32_t run) { return x < (run >> 2); }) -
        1;
    for (int x = first; x < first + n; ++r) {
      const int next = r + 1 < end ? static_cast<int>(r[1] >> 2) : shape->Width();
      const int stop = std::min(next, first + n);
      const auto kind = static_cast<PictureShape::Kind>(*r & 3);
      const int at = x - first;
      if (kind == PictureShape::kSolid && solidCopies)
        std::memcpy(to + at, from + at, static_cast<std::size_t>(stop - x) * sizeof(Pixel));
      else if (kind != PictureShape::kClear)
        Pixels(from + at, to + at, stop - x, op);
      x = stop;
    }
  }
}

// One picture pixel over every screen pixel of the span: d' = add + d * keep / 255 (or the shifting
// blend's own rounding).
void Veil(const PixelView& screen, const Span& s, const std::uint8_t add[4], std::uint8_t keep,
          bool shifting) {
  const int n = s.x1 - s.x0;
  const std::size_t bytes = static_cast<std::size_t>(n) * 4;
  const unsigned k = keep;
#if PELLMOOR_BLIT_SSE2
  const __m128i zero = _mm_setzero_si128(), k16 = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i add16 = _mm_set_epi16(add[3], add[2], add[1], add[0], add[3], add[2], add[1], add[0]);
#endif
  for (int y = s.y0; y < s.y1; ++y) {
    auto* row = reinterpret_cast<std::uint8_t*>(screen.Row(y) + s.x0);
    std::size_t done = 0;
#if PELLMOOR_BLIT_SSE2
    for (; done + 16 <= bytes; done += 16) {
      auto* at = reinterpret_cast<__m128i*>(row + done);
      const __m128i d = _mm_loadu_si128(at);
      __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), k16);
      __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), k16);
      lo = shifting ? _mm_srli_epi16(lo, 8) : Div255(lo);
      hi = shifting ? _mm_srli_epi16(hi, 8) : Div255(hi);
      _mm_storeu_si128(at, _mm_packus_epi16(_mm_add_epi16(lo, add16), _mm_add_epi16(hi, add16)));
    }
#endif
    row += done;
    const std::size_t left = bytes - done;
    if (shifting) {
      for (std::size_t i = 0; i < left; i += 4)
        for (std::size_t c = 0; c < 4; ++c)
          row[i + c] = static_cast<std::uint8_t>(add[c] + ((row[i + c] * k) >> 8));
    } else {
      for (std::size_t i = 0; i < left; i += 4)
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

int PictureShape::KindOver(int y, int x0, int x1) const {
  const std::uint32_t* begin = RunsBegin(y);
  const std::uint32_t* end = RunsEnd(y);
  const std::uint32_t* r =
      std::upper_bound(begin, end, static_cast<std::uint32_t>(x0),
                       [](std::uint32_t x, std::uint32_t run) { return x < (run >> 2); }) -
      1;
  const int next = r + 1 < end ? static_cast<int>(r[1] >> 2) : width_;
  return next >= x1 ? static_cast<int>(*r & 3) : -1;
}

PictureShape PictureShape::Of(const PixelView& picture) {
  PictureShape shape;
  shape.width_ = picture.width;
  shape.uniform_ = picture.width > 0 && picture.height > 0;
  const Pixel first = shape.uniform_ ? picture.pixels[0] : 0;
  // Runs shorter than this are folded into the mixed runs around them: a dithered edge is cheaper pixel
  // by pixel than as a run at every pixel.
  constexpr int kShortest = 8;
  shape.rowStart_.reserve(static_cast<std::size_t>(picture.height) + 1);
  for (int y = 0; y < picture.height; ++y) {
    shape.rowStart_.push_back(static_cast<std::uint32_t>(shape.runs_.size()));
    const Pixel* row = picture.Row(y);
    auto kindAt = [row](int x) {
      const Pixel a = row[x] >> 24;
      return a == 0 ? kClear : a == 255 ? kSolid : kMixed;
    };
    auto push = [&shape, y](int x, Kind kind) {
      const std::size_t firstOfRow = shape.rowStart_[static_cast<std::size_t>(y)];
      if (shape.runs_.size() > firstOfRow && (shape.runs_.back() & 3) == kind) return;  // goes on
      shape.runs_.push_back(static_cast<std::uint32_t>(x) << 2 | kind);
    };
    for (int x = 0; x < picture.width;) {
      const Kind kind = kindAt(x);
      int end = x + 1;
      while (end < picture.width && kindAt(end) == kind) ++end;
      push(x, kind != kMixed && end - x < kShortest ? kMixed : kind);
      if (shape.uniform_)
        for (int i = x; i < end; ++i) shape.uniform_ = shape.uniform_ && row[i] == first;
      x = end;
    }
  }
  shape.rowStart_.push_back(static_cast<std::uint32_t>(shape.runs_.size()));
  return shape;
}

bool ScreenBlitter::Copy(const PixelView& screen, const PixelView& picture, const PictureShape* shape,
                         BlitRect src, BlitRect dst, BlitTint tint, bool blend) {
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

  if (shape && shape->Width() != picture.width) shape = nullptr;
  if (shape && shape->Uniform()) {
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

  const bool keepsSolid = !colour && tint.a == 255;  // an opaque pixel comes out as it is
  auto draw = [&](auto op) {
    if (stretched)
      Stretch(screen, picture, shape, src, dst, s, blend, blend && keepsSolid, columns_, op);
    else
      Straight(screen, picture, shape, src, dst, s, blend, blend && keepsSolid, op);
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
