// Copies of pictures straight into the off-screen screen, for the copies the game draws most: plain and
// stretched, blended or not, with or without a tint. SDL's software renderer sends a stretched, blended or
// tinted copy through a general per-pixel blitter that costs several nanoseconds a pixel, and a frame
// stretches full-screen veils and large panels. These copies give exactly the pixels SDL gives for the
// same copy on the same screen (its nearest-pixel sampling in 16.16 fixed point, its rounding of the two
// blends it uses, its clipping), so the renderer may draw any command either way; the tests hold them to
// SDL pixel for pixel. What they do not cover (turns, mirrors) they refuse and SDL draws.
//
// Both sides are 32-bit pixels with alpha in the top byte (SDL_PIXELFORMAT_ARGB8888).
#pragma once
#include <cstdint>
#include <vector>

namespace pellmoor {

struct PixelView {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;  // in pixels
  std::uint32_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; }
};

struct BlitRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The copy's colour and alpha modulation, 255 for none.
struct BlitTint {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool None() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// What copies learn of a picture once, when it is read: whether it is all one pixel, and each row as runs
// of clear, opaque and other pixels, so that a copy skips what is clear and moves what is opaque whole.
class PictureShape {
 public:
  enum Kind : std::uint32_t { kClear = 0, kSolid = 1, kMixed = 2 };
  static PictureShape Of(const PixelView& picture);
  bool Uniform() const { return uniform_; }
  // Row y's runs, each its first column << 2 | its kind, in order; a run ends where the next begins.
  const std::uint32_t* RunsBegin(int y) const {
    return runs_.data() + rowStart_[static_cast<std::size_t>(y)];
  }
  const std::uint32_t* RunsEnd(int y) const {
    return runs_.data() + rowStart_[static_cast<std::size_t>(y) + 1];
  }
  int Width() const { return width_; }
  // The kind of every pixel of row y from x0 to x1 (half open) when one run holds them all, else -1.
  int KindOver(int y, int x0, int x1) const;

 private:
  bool uniform_ = false;
  int width_ = 0;
  std::vector<std::uint32_t> runs_;
  std::vector<std::uint32_t> rowStart_;
};

class ScreenBlitter {
 public:
  // Draws the `src` part of `picture` over `dst` of `screen` (`dst` as SDL's renderer truncates a float
  // rectangle); `shape`, when known, speeds it up. false when the copy is one SDL must draw (`src`
  // outside the picture, sizes past 16 bits).
  bool Copy(const PixelView& screen, const PixelView& picture, const PictureShape* shape, BlitRect src,
            BlitRect dst, BlitTint tint, bool blend);

 private:
  std::vector<int> columns_;  // per screen column of a stretched copy: the picture column it samples
};

}  // namespace pellmoor
