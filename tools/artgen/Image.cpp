/*
 * Rasterises shapes, filters and text straight into an image's pixels. The ellipses, polygons,
 * capsules and rings share one scheme: a helper clips the bounding box to the canvas, then a test
 * on the pixel's centre decides what belongs to the shape. Shaded variants turn a position into a
 * light value and that into ramp shades 1 to 4, with shade 0 kept for the rim; they overwrite
 * pixels, while flat colours are blended. The whole-image passes work from what is already drawn
 * and treat alpha 128 as the border between solid and empty, so an outline has to come after the
 * shapes it surrounds.
 */
#include "Image.h"

#include <algorithm>
#include <cmath>

namespace pellmoor::artgen {

namespace {

// Clamping comes before the rounding half is added, so the largest value is 255.5, which truncates
// to 255 and cannot wrap to 0.
uint8_t Clamp8(float v) { return uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// Shade index from a light value in about [-1, 1]; hard bands keep the pixel-art look.
int Band(float l) {
  // The comparisons are strict and shade 0 is never returned: the darkest ramp entry stays
  // reserved for rims.
  if (l > 0.80f) return 4;
  if (l > 0.42f) return 3;
  if (l > -0.05f) return 2;
  return 1;
}

}  // namespace

// The channel differences are computed as signed ints, so mixing downward works: 200 toward 100 at
// t = 0.25 gives 175. Alpha is mixed as well, and a t outside 0 to 1 extrapolates until the clamp
// stops it.
Rgba Mix(Rgba a, Rgba b, float t) {
  return Rgba{Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t), Clamp8(a.b + (b.b - a.b) * t),
              Clamp8(a.a + (b.a - a.a) * t)};
}

Rgba WithAlpha(Rgba c, uint8_t a) { return Rgba{c.r, c.g, c.b, a}; }

// Negative sizes become 0. The pixel vector is sized from w_ and h_, so those members must stay
// declared before px_ in the class, because initialisation follows declaration order.
Image::Image(int w, int h, Rgba fill) : w_(std::max(0, w)), h_(std::max(0, h)), px_(size_t(w_) * h_, fill) {}

void Image::Blend(int x, int y, Rgba c) {
  // A fully clear source changes nothing here, so erasing has to go through Set.
  if (!In(x, y) || c.a == 0) return;
  Rgba& d = px_[size_t(y) * w_ + x];
  // An opaque source or an empty target needs no arithmetic. Taking this exit also guarantees that
  // both alphas are above zero below, so the division by oa cannot be by zero.
  if (c.a == 255 || d.a == 0) {
    d = c;
    return;
  }
  float sa = c.a / 255.0f, da = d.a / 255.0f;
  // Colours are stored without premultiplied alpha, hence the division by the combined alpha.
  // Example: 200 at alpha 128 over an opaque 100 gives oa = 1 and a channel of 150.
  float oa = sa + da * (1 - sa);
  auto ch = [&](uint8_t s, uint8_t t) { return Clamp8((s * sa + t * da * (1 - sa)) / oa); };
  d = Rgba{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), Clamp8(oa * 255)};
}

namespace {
// Drawing in the fully clear colour erases (cuts holes); anything else draws over.
void Put(Image& img, int x, int y, Rgba c) {
  if (c.a == 0)
    img.Set(x, y, c);
  else
    img.Blend(x, y, c);
}
}  // namespace

void FillRect(Image& img, int x0, int y0, int x1, int y1, Rgba c) {
  // Corners may come in either order; after sorting, the loops clip them to the canvas, so an
  // oversized rectangle costs no extra iterations.
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  for (int y = std::max(0, y0); y <= std::min(img.Height() - 1, y1); ++y)
    for (int x = std::max(0, x0); x <= std::min(img.Width() - 1, x1); ++x) Put(img, x, y, c);
}

namespace {

// Calls fn for each canvas pixel of the box, rounded outward. The box is only a coarse filter, so
// fn must do its own inside test; a box wholly off the canvas gives no calls.
template <typename Inside>
void Bounds(const Image& img, float x0, float y0, float x1, float y1, Inside&& fn) {
  int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
  int ix1 = std::min(img.Width() - 1, int(std::ceil(x1))),
      iy1 = std::min(img.Height() - 1, int(std::ceil(y1)));
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) fn(x, y);
}

// Divides by both radii, so callers turn away radii of zero or less first.
bool InEllipse(float px, float py, float cx, float cy, float rx, float ry) {
  float u = (px - cx) / rx, v = (py - cy) / ry;
  return u * u + v * v <= 1.0f;
}

}  // namespace

void FillEllipse(Image& img, float cx, float cy, float rx, float ry, Rgba c) {
  if (rx <= 0 || ry <= 0) return;
  Bounds(img, cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1, [&](int x, int y) {
    // Sampling at the pixel centre keeps shapes symmetric: with cx = 8 and rx = 2 the middle rows
    // cover columns 6 to 9, two on each side.
    if (InEllipse(x + 0.5f, y + 0.5f, cx, cy, rx, ry)) Put(img, x, y, c);
  });
}

void ShadeEllipse(Image& img, float cx, float cy, float rx, float ry, const Ramp& ramp, bool rim) {
  if (rx <= 0 || ry <= 0) return;
  auto in = [&](int x, int y) { return InEllipse(x + 0.5f, y + 0.5f, cx, cy, rx, ry); };
  Bounds(img, cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1, [&](int x, int y) {
    if (!in(x, y)) return;
    // A rim pixel is an inside pixel with an outside neighbour, so the rim lies within the shape
    // and does not enlarge it. The test is geometric, so a shape cut off by the canvas edge gets
    // no rim along the cut.
    if (rim && (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1))) {
      img.Set(x, y, ramp[0]);
      return;
    }
    // u and v are the position on a unit disc and nz is the height of the sphere above it. The
    // centre gives l = 0.5, shade 3; u = v = -0.5 gives about 0.94, shade 4; u = v = 0.7 gives
    // about -0.81, shade 1.
    float u = (x + 0.5f - cx) / rx, v = (y + 0.5f - cy) / ry;
    float nz = std::sqrt(std::max(0.0f, 1 - u * u - v * v));
    float l = -0.55f * u - 0.65f * v + 0.55f * nz - 0.05f;
    img.Set(x, y, ramp[Band(l)]);
  });
}

void ShadeRect(Image& img, float x0, float y0, float x1, float y1, const Ramp& ramp, bool rim) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // The right and bottom edges are exclusive, unlike in FillRect: 5 to 19 covers columns 5 to 18.
  // Fractional edges round outward, so 4.5 to 10.5 covers 4 to 10. Nothing is clipped here; Set
  // ignores pixels off the canvas.
  int ix0 = int(std::floor(x0)), iy0 = int(std::floor(y0)), ix1 = int(std::ceil(x1)) - 1,
      iy1 = int(std::ceil(y1)) - 1;
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      if (rim && (x == ix0 || x == ix1 || y == iy0 || y == iy1)) {
        img.Set(x, y, ramp[0]);
        continue;
      }
      // u and v run from -1 on the first pixel to 1 on the last. A box one pixel wide or high
      // would divide by zero, so it takes the middle value instead.
      float u = ix1 > ix0 ? (x - ix0) * 2.0f / (ix1 - ix0) - 1 : 0;
      float v = iy1 > iy0 ? (y - iy0) * 2.0f / (iy1 - iy0) - 1 : 0;
      float l = -0.7f * u - 0.3f * v + 0.1f;
      img.Set(x, y, ramp[Band(l)]);
    }
}

namespace {

// Even-odd test: counts the edges crossed by a ray going right from the point. j trails i and
// starts at the last point, which closes the outline without repeating the first point. Areas that
// an outline covers twice come out as holes.
bool InPolygon(const std::vector<Pt>& pts, float px, float py) {
  bool inside = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Pt& a = pts[i];
    const Pt& b = pts[j];
    // The first comparison skips horizontal edges, which would divide by zero, and counts a vertex
    // shared by two edges consistently, so a ray through a corner does not flip the result
    // wrongly.
    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace

void FillPolygon(Image& img, const std::vector<Pt>& pts, Rgba c) {
  // Fewer than three points enclose nothing, and the return also protects the pts[0] reads below.
  if (pts.size() < 3) return;
  float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
  for (auto p : pts)
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  Bounds(img, x0 - 1, y0 - 1, x1 + 1, y1 + 1, [&](int x, int y) {
    if (InPolygon(pts, x + 0.5f, y + 0.5f)) Put(img, x, y, c);
  });
}

void ShadePolygon(Image& img, const std::vector<Pt>& pts, const Ramp& ramp, bool rim) {
  if (pts.size() < 3) return;
  float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
  for (auto p : pts)
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  auto in = [&](int x, int y) { return InPolygon(pts, x + 0.5f, y + 0.5f); };
  // Half sizes are kept at 0.5 or more so that a very thin polygon does not divide by almost zero.
  // The light depends only on the place in the bounding box: its centre gives 0.12, shade 2,
  // whatever the outline looks like.
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = std::max(0.5f, (x1 - x0) / 2),
        hh = std::max(0.5f, (y1 - y0) / 2);
  Bounds(img, x0 - 1, y0 - 1, x1 + 1, y1 + 1, [&](int x, int y) {
    if (!in(x, y)) return;
    if (rim && (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1))) {
      img.Set(x, y, ramp[0]);
      return;
    }
    float u = (x + 0.5f - cx) / hw, v = (y + 0.5f - cy) / hh;
    float l = -0.55f * u - 0.6f * v + 0.12f;
    img.Set(x, y, ramp[Band(l)]);
  });
}

void Line(Image& img, int x0, int y0, int x1, int y1, Rgba c) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // Bresenham's algorithm with dy held negative, so one error term serves all directions. Both
  // tests use the same e2, which lets one step move diagonally. From (0,0) to (3,1) it visits
  // (0,0), (1,0), (2,1), (3,1); both ends are drawn, and each pixel is blended once.
  int err = dx + dy;
  for (;;) {
    img.Blend(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

namespace {

// Offset of p from the nearest point of the segment ab.
Pt SegmentOffset(float px, float py, float ax, float ay, float bx, float by) {
  float dx = bx - ax, dy = by - ay;
  float len2 = dx * dx + dy * dy;
  // t is the projection onto the segment, clamped to its ends, which is what rounds the caps. A
  // segment of zero length takes t = 0, so a capsule with equal ends becomes a disc.
  float t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0f, 1.0f) : 0;
  return Pt{px - (ax + t * dx), py - (ay + t * dy)};
}

}  // namespace

void Capsule(Image& img, float x0, float y0, float x1, float y1, float r, Rgba c) {
  Bounds(img, std::min(x0, x1) - r - 1, std::min(y0, y1) - r - 1, std::max(x0, x1) + r + 1,
         std::max(y0, y1) + r + 1, [&](int x, int y) {
           Pt o = SegmentOffset(x + 0.5f, y + 0.5f, x0, y0, x1, y1);
           // Blends directly, so a clear colour draws nothing here, whereas in the filled shapes
           // it erases.
           if (o.x * o.x + o.y * o.y <= r * r) img.Blend(x, y, c);
         });
}

void ShadeCapsule(Image& img, float x0, float y0, float x1, float y1, float r, const Ramp& ramp, bool rim) {
  auto in = [&](int x, int y) {
    Pt o = SegmentOffset(x + 0.5f, y + 0.5f, x0, y0, x1, y1);
    return o.x * o.x + o.y * o.y <= r * r;
  };
  Bounds(img, std::min(x0, x1) - r - 1, std::min(y0, y1) - r - 1, std::max(x0, x1) + r + 1,
         std::max(y0, y1) + r + 1, [&](int x, int y) {
           if (!in(x, y)) return;
           if (rim && (!in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1))) {
             img.Set(x, y, ramp[0]);
             return;
           }
           Pt o = SegmentOffset(x + 0.5f, y + 0.5f, x0, y0, x1, y1);
           // The offset from the axis, not the place along it, sets the light, so the shade stays
           // constant along the straight part. On the axis l = 0.4, just short of shade 3.
           float u = o.x / r, v = o.y / r;
           float nz = std::sqrt(std::max(0.0f, 1 - u * u - v * v));
           float l = -0.6f * u - 0.75f * v + 0.45f * nz - 0.05f;
           img.Set(x, y, ramp[Band(l)]);
         });
}

void Ring(Image& img, float cx, float cy, float r0, float r1, Rgba c) {
  Bounds(img, cx - r1 - 1, cy - r1 - 1, cx + r1 + 1, cy + r1 + 1, [&](int x, int y) {
    float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
    float d2 = dx * dx + dy * dy;
    if (d2 >= r0 * r0 && d2 <= r1 * r1) img.Blend(x, y, c);
  });
}

void Outline(Image& img, Rgba c, bool corners) {
  // Pixels are collected first and written afterwards. Written at once, each new outline pixel
  // would count as solid for the next one and the outline would spread across the canvas.
  std::vector<std::pair<int, int>> add;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      if (img.Opaque(x, y)) continue;
      bool n = img.Opaque(x - 1, y) || img.Opaque(x + 1, y) || img.Opaque(x, y - 1) || img.Opaque(x, y + 1);
      if (!n && corners)
        n = img.Opaque(x - 1, y - 1) || img.Opaque(x + 1, y - 1) || img.Opaque(x - 1, y + 1) ||
            img.Opaque(x + 1, y + 1);
      if (n) add.emplace_back(x, y);
    }
  // Pixels beyond the canvas are dropped, so a shape touching the border has no outline on that
  // side.
  for (auto [x, y] : add) img.Set(x, y, c);
}

void InnerShade(Image& img, float amount) {
  std::vector<std::pair<int, int>> edge;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x)
      if (img.Opaque(x, y) && (!img.Opaque(x + 1, y) || !img.Opaque(x, y + 1))) edge.emplace_back(x, y);
  for (auto [x, y] : edge) {
    Rgba p = img.Get(x, y);
    // The dark colour borrows the pixel's own alpha, so mixing changes only the colour and the
    // shape stays as solid as it was.
    img.Set(x, y, Mix(p, Rgba{20, 12, 40, p.a}, amount));
  }
}

Image Scale(const Image& src, int k) {
  Image out(src.Width() * k, src.Height() * k);
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) out.Set(x, y, src.Get(x / k, y / k));
  return out;
}

// Shading is already in the pixels, so a shape lit from the upper left is lit from the upper right
// after the flip.
Image FlipH(const Image& src) {
  Image out(src.Width(), src.Height());
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x) out.Set(src.Width() - 1 - x, y, src.Get(x, y));
  return out;
}

// Uses blending, so clear source pixels leave dst visible, and parts hanging over the border are
// dropped.
void Blit(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.Height(); ++j)
    for (int i = 0; i < src.Width(); ++i) dst.Blend(x + i, y + j, src.Get(i, j));
}

void BlitScaled(Image& dst, const Image& src, int x, int y, int k) {
  for (int j = 0; j < src.Height() * k; ++j)
    for (int i = 0; i < src.Width() * k; ++i) dst.Blend(x + i, y + j, src.Get(i / k, j / k));
}

void Recolor(Image& img, float desaturate, Rgba tint, float tintAmount) {
  for (auto& p : img.Pixels()) {
    if (p.a == 0) continue;
    // The weights add up to 1, so greys keep their brightness; (100, 200, 0) becomes 140.
    // Desaturation runs before the tint, so a fully grey picture can still take on the tint's
    // colour.
    float grey = 0.3f * p.r + 0.55f * p.g + 0.15f * p.b;
    Rgba g{Clamp8(grey), Clamp8(grey), Clamp8(grey), p.a};
    Rgba d = Mix(p, g, desaturate);
    Rgba t{Clamp8(d.r * tint.r / 255.0f), Clamp8(d.g * tint.g / 255.0f), Clamp8(d.b * tint.b / 255.0f), p.a};
    p = Mix(d, t, tintAmount);
  }
}

Image Silhouette(const Image& src, Rgba c) {
  Image out(src.Width(), src.Height());
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x)
      if (src.Opaque(x, y)) out.Set(x, y, c);
  return out;
}

Image Glow(const Image& src, Rgba c, int r) {
  Image out(src.Width(), src.Height());
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x) {
      // best is the distance to the nearest solid pixel, counting a diagonal step as one, so the
      // glow grows squarely; r + 1 means none was found. With r = 3 and alpha 200, distances 0 to
      // 3 give 200, 150, 100 and 50. The shape itself is filled too, so the glow belongs
      // underneath the picture, and it ends at the source's canvas size.
      int best = r + 1;
      for (int j = -r; j <= r && best > 0; ++j)
        for (int i = -r; i <= r; ++i)
          if (src.Opaque(x + i, y + j)) best = std::min(best, std::max(std::abs(i), std::abs(j)));
      if (best <= r) out.Set(x, y, WithAlpha(c, uint8_t(c.a * (1.0f - float(best) / (r + 1)))));
    }
  return out;
}

// The result is w by h even where the rectangle leaves the source; those pixels read as clear.
Image Crop(const Image& src, int x, int y, int w, int h) {
  Image out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.Set(i, j, src.Get(x + i, y + j));
  return out;
}

namespace {

// Each glyph is five rows of three bits, the top row in the highest bits.
struct Glyph {
  char c;
  uint16_t bits;
};

// In each row 4 is the left pixel, 2 the middle and 1 the right, so rows 4, 4, 4, 4, 7 draw an L.
// Values must stay within 0 to 7 or they spill into the row above.
constexpr uint16_t G(int r0, int r1, int r2, int r3, int r4) {
  return uint16_t((r0 << 12) | (r1 << 9) | (r2 << 6) | (r3 << 3) | r4);
}

constexpr Glyph kGlyphs[] = {
    {'A', G(2, 5, 7, 5, 5)}, {'B', G(6, 5, 6, 5, 6)}, {'C', G(3, 4, 4, 4, 3)}, {'D', G(6, 5, 5, 5, 6)},
    {'E', G(7, 4, 6, 4, 7)}, {'F', G(7, 4, 6, 4, 4)}, {'G', G(3, 4, 5, 5, 3)}, {'H', G(5, 5, 7, 5, 5)},
    {'I', G(7, 2, 2, 2, 7)}, {'J', G(1, 1, 1, 5, 2)}, {'K', G(5, 5, 6, 5, 5)}, {'L', G(4, 4, 4, 4, 7)},
    {'M', G(5, 7, 7, 5, 5)}, {'N', G(6, 5, 5, 5, 5)}, {'O', G(2, 5, 5, 5, 2)}, {'P', G(6, 5, 6, 4, 4)},
    {'Q', G(2, 5, 5, 6, 3)}, {'R', G(6, 5, 6, 5, 5)}, {'S', G(3, 4, 2, 1, 6)}, {'T', G(7, 2, 2, 2, 2)},
    {'U', G(5, 5, 5, 5, 7)}, {'V', G(5, 5, 5, 5, 2)}, {'W', G(5, 5, 7, 7, 5)}, {'X', G(5, 5, 2, 5, 5)},
    {'Y', G(5, 5, 2, 2, 2)}, {'Z', G(7, 1, 2, 4, 7)}, {'0', G(7, 5, 5, 5, 7)}, {'1', G(2, 6, 2, 2, 7)},
    {'2', G(6, 1, 2, 4, 7)}, {'3', G(6, 1, 2, 1, 6)}, {'4', G(5, 5, 7, 1, 1)}, {'5', G(7, 4, 6, 1, 6)},
    {'6', G(3, 4, 7, 5, 7)}, {'7', G(7, 1, 2, 2, 2)}, {'8', G(7, 5, 7, 5, 7)}, {'9', G(7, 5, 7, 1, 6)},
    {'-', G(0, 0, 7, 0, 0)}, {'_', G(0, 0, 0, 0, 7)}, {'.', G(0, 0, 0, 0, 2)}, {',', G(0, 0, 0, 2, 4)},
    {':', G(0, 2, 0, 2, 0)}, {'/', G(1, 1, 2, 4, 4)}, {'(', G(1, 2, 2, 2, 1)}, {')', G(4, 2, 2, 2, 4)},
    {'!', G(2, 2, 2, 0, 2)}, {'?', G(6, 1, 2, 0, 2)}, {'+', G(0, 2, 7, 2, 0)}, {'\'', G(2, 2, 0, 0, 0)},
    {'x', G(0, 5, 2, 5, 0)}, {'%', G(5, 1, 2, 4, 5)}, {'#', G(5, 7, 5, 7, 5)}, {'&', G(2, 5, 2, 5, 3)},
};

const Glyph* Find(char c) {
  // Lower-case letters borrow the capitals, except x, which has a smaller glyph of its own in the
  // table.
  if (c >= 'a' && c <= 'z' && c != 'x') c = char(c - 'a' + 'A');
  for (const auto& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

}  // namespace

int TextWidth(std::string_view text, int scale) {
  // Each character takes three columns plus a gap, and the last gap is dropped: two characters are
  // 7 wide at scale 1 and 14 at scale 2. Empty text is handled apart, as the formula would give
  // -1.
  return text.empty() ? 0 : (int(text.size()) * 4 - 1) * scale;
}

void DrawText(Image& img, int x, int y, std::string_view text, Rgba c, int scale) {
  for (char ch : text) {
    // A character without a glyph, such as a space, draws nothing but still advances x, which
    // keeps the result in step with TextWidth.
    if (const Glyph* g = Find(ch))
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (g->bits & (1 << ((4 - row) * 3 + (2 - col))))
            FillRect(img, x + col * scale, y + row * scale, x + col * scale + scale - 1,
                     y + row * scale + scale - 1, c);
    x += 4 * scale;
  }
}

float Bayer(int x, int y) {
  static constexpr int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // The matrix holds 0 to 15 once each, so thresholds run from 1/32 to 31/32 and never reach 0 or
  // 1. The masks repeat it every four pixels.
  return (m[y & 3][x & 3] + 0.5f) / 16.0f;
}

}  // namespace pellmoor::artgen
