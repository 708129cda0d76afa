// RGBA images and the drawing primitives the picture generators are built from. Everything works on
// whole pixels of a small "art" canvas that is later scaled up by an integer factor, so the primitives
// favour crisp, hard-edged shapes over smooth ones.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pellmoor::artgen {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

constexpr Rgba kClear{0, 0, 0, 0};

// 0xRRGGBB, opaque.
constexpr Rgba Hex(uint32_t rgb, uint8_t alpha = 255) {
  return Rgba{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha};
}
Rgba Mix(Rgba a, Rgba b, float t);
Rgba WithAlpha(Rgba c, uint8_t a);

// Five shades of one colour, darkest first: 0 rim, 1 shadow, 2 base, 3 light, 4 highlight.
using Ramp = std::array<Rgba, 5>;

class Image {
 public:
  Image() = default;
  Image(int w, int h, Rgba fill = kClear);

  int Width() const { return w_; }
  int Height() const { return h_; }
  bool Empty() const { return w_ == 0 || h_ == 0; }
  bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  Rgba Get(int x, int y) const { return In(x, y) ? px_[size_t(y) * w_ + x] : kClear; }
  bool Opaque(int x, int y) const { return Get(x, y).a >= 128; }
  // Overwrites (the colour's alpha replaces the pixel's).
  void Set(int x, int y, Rgba c) {
    if (In(x, y)) px_[size_t(y) * w_ + x] = c;
  }
  // Draws over what is there (source-over).
  void Blend(int x, int y, Rgba c);
  // Sets only where something is already drawn (paints details onto a shape).
  void Paint(int x, int y, Rgba c) {
    if (Opaque(x, y)) Set(x, y, c);
  }
  const std::vector<Rgba>& Pixels() const { return px_; }
  std::vector<Rgba>& Pixels() { return px_; }

 private:
  int w_ = 0, h_ = 0;
  std::vector<Rgba> px_;
};

// --- shapes (coordinates in art pixels; a pixel's centre is at +0.5) ---
void FillRect(Image& img, int x0, int y0, int x1, int y1, Rgba c);  // inclusive corners
void FillEllipse(Image& img, float cx, float cy, float rx, float ry, Rgba c);
// An ellipse lit from the upper left like a sphere; `rim` draws its edge in the ramp's darkest shade.
void ShadeEllipse(Image& img, float cx, float cy, float rx, float ry, const Ramp& ramp, bool rim = false);
// A box lit like a cylinder standing upright (light on the left, shadow on the right).
void ShadeRect(Image& img, float x0, float y0, float x1, float y1, const Ramp& ramp, bool rim = false);

struct Pt {
  float x, y;
};
void FillPolygon(Image& img, const std::vector<Pt>& pts, Rgba c);
// A polygon shaded by position within its bounds (upper left lightest).
void ShadePolygon(Image& img, const std::vector<Pt>& pts, const Ramp& ramp, bool rim = false);
void Line(Image& img, int x0, int y0, int x1, int y1, Rgba c);
// Every pixel within r of the segment; shaded across its width when a ramp is given.
void Capsule(Image& img, float x0, float y0, float x1, float y1, float r, Rgba c);
void ShadeCapsule(Image& img, float x0, float y0, float x1, float y1, float r, const Ramp& ramp,
                  bool rim = false);
// A ring between radii r0 and r1.
void Ring(Image& img, float cx, float cy, float r0, float r1, Rgba c);

// --- whole-image operations ---
// Adds a one-pixel outline in `c` around everything opaque (4-neighbourhood), plus the diagonal
// corners when `corners`.
void Outline(Image& img, Rgba c, bool corners = false);
// Darkens the inner edge pixels that border transparency on the lower right: a cheap drop shade.
void InnerShade(Image& img, float amount);
Image Scale(const Image& src, int k);
Image FlipH(const Image& src);
void Blit(Image& dst, const Image& src, int x, int y);
// Copies src scaled by k onto dst at (x, y).
void BlitScaled(Image& dst, const Image& src, int x, int y, int k);
// Multiplies every pixel's colour by a tint and mixes toward grey by `desaturate`.
void Recolor(Image& img, float desaturate, Rgba tint, float tintAmount);
// Replaces every opaque pixel by a colour (silhouettes, glows).
Image Silhouette(const Image& src, Rgba c);
// A soft glow: the silhouette grown by r pixels at alpha falling with distance.
Image Glow(const Image& src, Rgba c, int r);
// Keeps the image but drops everything outside the rectangle.
Image Crop(const Image& src, int x, int y, int w, int h);

// --- a tiny 3x5 pixel font (upper-case letters, digits and a few signs) ---
int TextWidth(std::string_view text, int scale = 1);
void DrawText(Image& img, int x, int y, std::string_view text, Rgba c, int scale = 1);

// Ordered dither threshold in [0, 1) for the pixel (x, y), for blending two shades in patterns.
float Bayer(int x, int y);

}  // namespace pellmoor::artgen
