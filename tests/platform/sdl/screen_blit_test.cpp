// The off-screen renderer's own copies give the pixels SDL's software renderer gives for the same copy:
// each case is drawn both ways over the same random screen and compared pixel for pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/sdl/ScreenBlit.h"

namespace pellmoor::test {
namespace {

constexpr int kW = 160, kH = 120;

PixelView View(SDL_Surface* s) { return {static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4}; }

struct Picture {
  SDL_Surface* surface = nullptr;
  SDL_Texture* texture = nullptr;
  PictureShape shape;
};

// Picture kinds: pixel art (clear, opaque and some half-clear pixels), runs of each of those along the
// rows, bands (rows all clear, all opaque or pixel art), soft (any alpha), one colour.
enum class Kind { PixelArt, Runs, Bands, Soft, OneColour, OneColourClear };

class ScreenBlitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
    screen_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(screen_);
    renderer_ = SDL_CreateSoftwareRenderer(screen_);
    ASSERT_TRUE(renderer_) << SDL_GetError();
    mine_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    background_.resize(static_cast<std::size_t>(kW) * kH);
  }
  void TearDown() override {
    for (Picture& p : pictures_) {
      SDL_DestroyTexture(p.texture);
      SDL_FreeSurface(p.surface);
    }
    SDL_FreeSurface(mine_);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(screen_);
  }

  // Pictures made the way the renderer makes them: an ARGB8888 surface, a texture from it.
  Picture& MakePicture(int w, int h, Kind kind) {
    Picture p;
    p.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* px = static_cast<std::uint32_t*>(p.surface->pixels);
    const std::uint32_t one = Random();
    int runLeft = 0;
    std::uint32_t runAlpha = 0;
    for (int i = 0; i < w * h; ++i) {
      std::uint32_t v = Random();
      if (i % w == 0) runLeft = 0;
      if (kind == Kind::Bands) {
        if (i % w == 0) runAlpha = std::array<std::uint32_t, 3>{0, 255, 256}[Random() % 3];
        const std::uint32_t art = (v >> 24) % 2 ? 255 : 0;
        v = ((runAlpha == 256 ? art : runAlpha) << 24) | (v & 0xFFFFFF);
      } else if (kind == Kind::Runs) {
        if (runLeft-- <= 0) {
          runLeft = Between(1, 30);
          const std::uint32_t pick = Random() % 5;
          runAlpha = pick < 2 ? 0 : pick < 4 ? 255 : 256;
        }
        v = ((runAlpha == 256 ? Random() % 255 : runAlpha) << 24) | (v & 0xFFFFFF);
      } else if (kind == Kind::PixelArt) {
        const std::uint32_t pick = (v >> 24) % 8;
        const std::uint32_t alpha = pick < 3 ? 0 : pick < 7 ? 255 : (v >> 24);
        v = (alpha << 24) | (v & 0xFFFFFF);
      } else if (kind == Kind::OneColour) {
        v = one;
      } else if (kind == Kind::OneColourClear) {
        v = one & 0x00FFFFFF;
      }
      px[i] = v;
    }
    p.texture = SDL_CreateTextureFromSurface(renderer_, p.surface);
    p.shape = PictureShape::Of(View(p.surface));
    pictures_.push_back(p);
    return pictures_.back();
  }

  void RandomScreen() {
    for (auto& p : background_) p = Random();
  }

  // Draws the copy with SDL (turned by `turn` degrees) and with the blitter over the same screen; the
  // number of pixels that differ, or -1 when the blitter refused the copy.
  int Compare(Picture& p, const SDL_Rect* src, SDL_FRect dst, BlitTint tint, bool blend, std::string& where,
              double turn = 0) {
    std::memcpy(screen_->pixels, background_.data(), background_.size() * 4);
    std::memcpy(mine_->pixels, background_.data(), background_.size() * 4);
    SDL_SetTextureBlendMode(p.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(p.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(p.texture, tint.a);
    if (turn != 0)
      SDL_RenderCopyExF(renderer_, p.texture, src, &dst, turn, nullptr, SDL_FLIP_NONE);
    else
      SDL_RenderCopyF(renderer_, p.texture, src, &dst);
    SDL_RenderFlush(renderer_);
    const BlitRect from =
        src ? BlitRect{src->x, src->y, src->w, src->h} : BlitRect{0, 0, p.surface->w, p.surface->h};
    // The renderer truncates a float rectangle's corner and size.
    const BlitRect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                      static_cast<int>(dst.h)};
    // Half the copies go without the picture's shape, as copies of a picture whose shape is not known.
    const PictureShape* shape = Random() % 2 ? &p.shape : nullptr;
    if (!blitter_.Copy(View(mine_), View(p.surface), shape, from, to, tint, blend)) return -1;
    int differ = 0;
    const auto* a = static_cast<const std::uint32_t*>(screen_->pixels);
    const auto* b = static_cast<const std::uint32_t*>(mine_->pixels);
    for (int i = 0; i < kW * kH; ++i)
      if (a[i] != b[i]) {
        if (differ++ == 0) {
          char text[160];
          std::snprintf(text, sizeof text, "first at (%d, %d): SDL %08x, ours %08x, under it %08x", i % kW,
                        i / kW, a[i], b[i], background_[static_cast<std::size_t>(i)]);
          where = text;
        }
      }
    return differ;
  }

  std::uint32_t Random() { return static_cast<std::uint32_t>(rng_()); }
  int Between(int lo, int hi) {
    return lo + static_cast<int>(Random() % static_cast<std::uint32_t>(hi - lo + 1));
  }
  BlitTint RandomTint() {
    BlitTint t;
    const std::uint32_t pick = Random() % 4;
    if (pick == 1 || pick == 3) t.a = static_cast<std::uint8_t>(Random());
    if (pick == 2 || pick == 3) {
      t.r = static_cast<std::uint8_t>(Random());
      t.g = static_cast<std::uint8_t>(Random());
      t.b = static_cast<std::uint8_t>(Random());
    }
    return t;
  }

  std::mt19937 rng_{21};
  SDL_Surface* screen_ = nullptr;
  SDL_Surface* mine_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<std::uint32_t> background_;
  std::vector<Picture> pictures_;
  ScreenBlitter blitter_;
};

// Every combination the renderer sends: same size or stretched (up and down), blended or not, with and
// without colour and alpha tints, whole pictures and parts of them, inside the screen, across its edges
// and off it, at fractional positions and sizes, unturned or turned a whole turn either way.
TEST_F(ScreenBlitTest, CopiesMatchSdlPixelForPixel) {
  const Kind kinds[] = {Kind::PixelArt, Kind::Runs,      Kind::Bands,
                        Kind::Soft,     Kind::OneColour, Kind::OneColourClear};
  int cases = 0;
  for (int round = 0; round < 600; ++round) {
    const Kind kind = kinds[round % 6];
    Picture& p = MakePicture(Between(1, 70), Between(1, 50), kind);
    for (int k = 0; k < 6; ++k) {
      RandomScreen();
      SDL_Rect part{0, 0, p.surface->w, p.surface->h};
      const bool whole = Random() % 3 != 0;
      if (!whole) {
        part.x = Between(0, p.surface->w - 1);
        part.y = Between(0, p.surface->h - 1);
        part.w = Between(1, p.surface->w - part.x);
        part.h = Between(1, p.surface->h - part.y);
      }
      const bool sameSize = Random() % 3 == 0;
      const float fx = static_cast<float>(Between(0, 999)) / 1000;
      SDL_FRect dst{static_cast<float>(Between(-80, kW + 10)) + fx,
                    static_cast<float>(Between(-60, kH + 10)) - fx,
                    sameSize ? static_cast<float>(part.w) : static_cast<float>(Between(1, 260)) + fx,
                    sameSize ? static_cast<float>(part.h) : static_cast<float>(Between(1, 200)) + fx / 2};
      const BlitTint tint = RandomTint();
      const bool blend = Random() % 4 != 0;
      const double turns[] = {0, 0, 0, 0, 360, -360};
      const double turn = turns[Random() % 6];
      std::string where;
      const int differ = Compare(p, whole ? nullptr : &part, dst, tint, blend, where, turn);
      ASSERT_EQ(differ, 0) << "round " << round << ": picture " << p.surface->w << "x" << p.surface->h
                           << " kind " << static_cast<int>(kind) << " part " << part.x << "," << part.y << " "
                           << part.w << "x" << part.h << " to " << dst.x << "," << dst.y << " " << dst.w
                           << "x" << dst.h << " tint " << int(tint.r) << "," << int(tint.g) << ","
                           << int(tint.b) << "," << int(tint.a) << (blend ? " blended" : " replacing")
                           << " turn " << turn << ": " << where;
      ++cases;
    }
  }
  EXPECT_EQ(cases, 3600);
}

// A full-screen veil over a screen of every byte value, with every alpha: the whole table of both blends.
TEST_F(ScreenBlitTest, VeilsMatchSdlForEveryAlphaAndByte) {
  for (int i = 0; i < kW * kH; ++i) {
    const auto v = static_cast<std::uint32_t>(i % 256);
    background_[static_cast<std::size_t>(i)] =
        (((v * 7) & 255) << 24) | (v << 16) | (((v * 3) & 255) << 8) | (255 - v);
  }
  Picture& white = MakePicture(12, 12, Kind::OneColour);
  auto* px = static_cast<std::uint32_t*>(white.surface->pixels);
  for (int alpha = 0; alpha < 256; ++alpha) {
    const std::uint32_t colour = (static_cast<std::uint32_t>(alpha) << 24) | 0x4080C0;
    for (int i = 0; i < 144; ++i) px[i] = colour;
    SDL_UpdateTexture(white.texture, nullptr, px, white.surface->pitch);
    white.shape = PictureShape::Of(View(white.surface));
    std::string where;
    const SDL_FRect stretched{0, 0, kW, kH}, same{20, 30, 12, 12};
    EXPECT_EQ(Compare(white, nullptr, stretched, {}, true, where), 0)
        << "stretched, alpha " << alpha << ": " << where;
    EXPECT_EQ(Compare(white, nullptr, same, {}, true, where), 0)
        << "same size, alpha " << alpha << ": " << where;
    EXPECT_EQ(Compare(white, nullptr, stretched, {0, 0, 0, static_cast<std::uint8_t>(alpha)}, true, where), 0)
        << "black tint, alpha " << alpha << ": " << where;
  }
}

TEST_F(ScreenBlitTest, RefusesWhatItCannotMatch) {
  Picture& p = MakePicture(8, 8, Kind::Soft);
  const PixelView screen = View(mine_), picture = View(p.surface);
  EXPECT_FALSE(blitter_.Copy(screen, picture, nullptr, {4, 0, 8, 8}, {0, 0, 8, 8}, {}, true))
      << "part past the picture";
  EXPECT_FALSE(blitter_.Copy(screen, picture, nullptr, {0, 0, 8, 8}, {0, 0, 0, 8}, {}, true)) << "no width";
  EXPECT_FALSE(blitter_.Copy(screen, picture, nullptr, {0, 0, 8, 8}, {0, 0, 40000, 8}, {}, true))
      << "past 16 bits";
  EXPECT_TRUE(blitter_.Copy(screen, picture, nullptr, {0, 0, 8, 8}, {kW + 5, 0, 8, 8}, {}, true))
      << "off the screen";
}

}  // namespace
}  // namespace pellmoor::test
