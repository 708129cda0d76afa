// The twelve stage landscapes ("texture/map/stage1" .. "stage12", the land over a clear sky), their skies
// ("texture/map/stage1_sky" .., which do not scroll) and the twelve calmer, faded menu backgrounds
// ("texture/map_nocolor/menu_background_001" ..). 320 x 180 art pixels shown at 1280 x 720; every land
// layer wraps around, so two copies side by side scroll without a seam.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Art.h"
#include "Noise.h"
#include "Pen.h"

namespace pellmoor::artgen {

namespace {

// W is also the period handed to the wrapping noise, so a layer's last column runs on into its
// first; noise with another period would show a step at the seam.
constexpr int W = 320, H = 180;

enum class Trees { None, Round, Pine, Dead, Palm, Jungle };
enum class Spires { None, Tombs, Pyramids, Crystals, Castle, Volcano, Stalactites };

// ThemeOf fills the first seven members by position in a brace list, so their order must match
// those lists. In a land ramp, Layer uses entry 3 for the lit edge, 2 for the main tone and 1 for
// the shade.
struct Theme {
  Rgba skyTop, skyBottom;
  Ramp far, mid, near;
  Trees trees;
  Spires spires;
  bool sun = false, moon = false, stars = false, clouds = false, ceiling = false, snow = false, fog = false;
  Rgba glow = kClear;  // light near the horizon (sunset, lava)
};

// The sky that stays while the land scrolls: gradient, stars, sun or moon and the glow of the horizon.
Image Sky(const Theme& t, uint64_t seed) {
  Image img(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // The gradient ends at row 135 and stays at skyBottom below it. It has six steps with
      // dithered edges: at row 30, q is 1.33, so pixels whose Bayer value is below 0.33 take step
      // 2 of 6 and the others step 1.
      float v = float(y) / (H * 0.75f);
      // banded gradient with a dither between the bands
      float q = std::clamp(v, 0.0f, 1.0f) * 6;
      int band = int(q);
      float frac = q - band;
      float a = (band + (Bayer(x, y) < frac ? 1 : 0)) / 6.0f;
      img.Set(x, y, Mix(t.skyTop, t.skyBottom, std::min(1.0f, a)));
    }
  if (t.stars) {
    Rng r(seed + 1);
    for (int i = 0; i < 90; ++i) img.Set(r.Int(0, W - 1), r.Int(0, 90), i % 7 ? Hex(0xd8d0f0) : kWhite);
  }
  if (t.sun) {
    FillEllipse(img, 240, 40, 14, 14, WithAlpha(Hex(0xfff2c0), 90));
    FillEllipse(img, 240, 40, 10, 10, Hex(0xfff4d0));
  }
  if (t.moon) {
    // A theme with a glow lends its colour to the moon, lightened by 30 percent white. Stage 12 is
    // the one theme with both, which makes its moon red.
    FillEllipse(img, 250, 36, 11, 11, t.glow.a ? Mix(t.glow, kWhite, 0.3f) : Hex(0xf0ecd8));
    FillEllipse(img, 255, 32, 9, 9, kClear);
    // Pixels that are fully clear at this point take the gradient colour of their row, because the
    // sky has nothing behind it. The formula repeats the one above without the dither, so the two
    // must change together.
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (img.Get(x, y).a == 0) {
          float v = float(y) / (H * 0.75f);
          img.Set(x, y, Mix(t.skyTop, t.skyBottom, std::clamp(v, 0.0f, 1.0f)));
        }
  }
  if (t.glow.a) {
    // The glow starts at the middle row and thickens downwards by dithering: the threshold is
    // 0.275 at row 135 and about 0.54 at the bottom. A chosen pixel goes half way to the glow
    // colour, so the gradient still shows through.
    for (int y = H / 2; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (Bayer(x, y) < (y - H / 2) / float(H / 2) * 0.55f) img.Set(x, y, Mix(img.Get(x, y), t.glow, 0.5f));
  }
  return img;
}

// Clouds drift with the land, in front of the sun.
void Clouds(Image& img, const Theme& t, uint64_t seed) {
  if (!t.clouds) return;
  for (int y = 10; y < 80; ++y)
    for (int x = 0; x < W; ++x) {
      // Multiplying y by 2.2 makes the noise change faster down than across, which flattens the
      // clouds. x must stay unscaled, since the noise repeats after W columns. Values from 0.62 to
      // 0.7 form the bluish rim, higher ones the bright core.
      float n = WrapFbm(float(x), y * 2.2f, W, 40, seed + 2, 3);
      if (n > 0.62f) img.Set(x, y, n > 0.7f ? Hex(0xfcf8f0) : Hex(0xdce6f2));
    }
}

// A wrapping skyline: returns the height of a layer at x.
float Ridge(int x, float base, float amp, float cell, uint64_t seed, bool sharp) {
  // y grows downwards, hence base minus amp times n: for n between 0 and 1 the line lies between
  // base and base - amp. The sharp form folds the noise at its middle, so 0.5 becomes 1 while 0.2
  // and 0.8 both become 0.4, which turns smooth swells into pointed crests.
  float n = WrapFbm(float(x), 0, W, cell, seed, 4);
  if (sharp) n = 1 - std::fabs(n * 2 - 1);
  return base - amp * n;
}

// Fills each column from its ridge line to the bottom of the image, so a layer hides what was
// painted there before it, and the layers have to be drawn from far to near.
void Layer(Image& img, const Ramp& r, float base, float amp, float cell, uint64_t seed, bool sharp,
           bool snowcap) {
  for (int x = 0; x < W; ++x) {
    int top = int(Ridge(x, base, amp, cell, seed, sharp));
    for (int y = std::max(0, top); y < H; ++y) {
      Rgba c = y - top < 2 ? r[3] : r[2];
      // The shade sets in 14 rows under the ridge and is complete 44 rows under it; at 29 rows the
      // threshold is 15 / 30, so about half the pixels are dark.
      if (y - top > 14 && Bayer(x, y) < (y - top - 14) / 30.0f) c = r[1];
      // The snow edge is ragged: x * 7 % 3 runs through 0, 1, 2 from column to column, giving caps
      // 5, 6 and 7 rows deep. It comes last and so replaces the lit edge.
      if (snowcap && y - top < 5 + (x * 7 % 3)) c = Hex(0xf2f4f8);
      img.Set(x, y, c);
    }
  }
}

void Tree(Image& img, Trees kind, float x, float ground, float s, const Ramp& leaf, const Ramp& bark,
          bool snow) {
  Pen p{img, 1};
  switch (kind) {
    case Trees::Round:
      p.C(x, ground, x, ground - 10 * s, 1.2f * s, bark);
      p.E(x, ground - 14 * s, 7 * s, 6.5f * s, leaf);
      p.E(x - 4 * s, ground - 11 * s, 4 * s, 3.5f * s, leaf);
      p.E(x + 4 * s, ground - 11 * s, 4 * s, 3.5f * s, leaf);
      break;
    case Trees::Pine:
      p.C(x, ground, x, ground - 4 * s, 1.0f * s, bark);
      // Three tiers, 6 units apart and 10 high, overlap by 4 and narrow from a half width of 7 to
      // 5.2 and 3.4. The snow begins 6 units up a tier, where the sides have closed to 0.4 of the
      // width, so the cap fits the slopes.
      for (int i = 0; i < 3; ++i) {
        float y0 = ground - 4 * s - i * 6 * s, wdt = (7 - i * 1.8f) * s;
        p.P({{x - wdt, y0}, {x, y0 - 10 * s}, {x + wdt, y0}}, leaf);
        if (snow)
          p.PF({{x - wdt * 0.4f, y0 - 6 * s}, {x, y0 - 10 * s}, {x + wdt * 0.4f, y0 - 6 * s}}, Hex(0xf2f4f8));
      }
      break;
    case Trees::Dead:
      p.C(x, ground, x, ground - 16 * s, 1.2f * s, bark);
      p.C(x, ground - 9 * s, x - 6 * s, ground - 15 * s, 0.6f * s, bark);
      p.C(x, ground - 12 * s, x + 5 * s, ground - 18 * s, 0.6f * s, bark);
      p.C(x - 6 * s, ground - 15 * s, x - 8 * s, ground - 14 * s, 0.5f * s, bark);
      break;
    case Trees::Palm:
      p.C(x, ground, x + 3 * s, ground - 18 * s, 1.0f * s, bark);
      // The five fronds fan out over angles from -2.6 to -0.4 radians. Adding 4 to the height
      // makes them droop: the first ends 1.4 units below the crown, the middle one 1 unit above
      // it.
      for (int i = 0; i < 5; ++i) {
        float a = -2.6f + i * 0.55f;
        p.C(x + 3 * s, ground - 18 * s, x + 3 * s + std::cos(a) * 9 * s,
            ground - 18 * s + std::sin(a) * 5 * s + 4 * s, 0.9f * s, leaf);
      }
      break;
    case Trees::Jungle:
      p.C(x, ground, x, ground - 22 * s, 1.6f * s, bark);
      p.E(x, ground - 24 * s, 9 * s, 5 * s, leaf);
      p.C(x + 5 * s, ground - 22 * s, x + 6 * s, ground - 10 * s, 0.4f * s, leaf);
      p.C(x - 4 * s, ground - 22 * s, x - 5 * s, ground - 13 * s, 0.4f * s, leaf);
      break;
    case Trees::None:
      break;
  }
}

void Spire(Image& img, Spires kind, float x, float ground, float s, const Ramp& r, uint64_t seed) {
  Pen p{img, 1};
  switch (kind) {
    case Spires::Tombs:
      p.R(x - 3 * s, ground - 8 * s, x + 3 * s, ground, r);
      p.E(x, ground - 8 * s, 3 * s, 2.5f * s, r);
      p.L(x, ground - 7 * s, x, ground - 3 * s, r[1]);
      p.L(x - 1.5f * s, ground - 6 * s, x + 1.5f * s, ground - 6 * s, r[1]);
      break;
    case Spires::Pyramids:
      p.P({{x - 26 * s, ground}, {x, ground - 22 * s}, {x + 26 * s, ground}}, r);
      p.PF({{x, ground - 22 * s}, {x + 26 * s, ground}, {x + 6 * s, ground}}, r[1]);
      break;
    case Spires::Crystals: {
      Rng rng(seed);
      for (int i = 0; i < 3; ++i) {
        float cx = x + (i - 1) * 4 * s, h = rng.Real(10, 22) * s;
        p.P({{cx - 2.5f * s, ground},
             {cx - 2.5f * s, ground - h * 0.7f},
             {cx, ground - h},
             {cx + 2.5f * s, ground - h * 0.7f},
             {cx + 2.5f * s, ground}},
            r);
        p.L(cx, ground - h + 1, cx, ground - 1, r[4]);
      }
      break;
    }
    case Spires::Castle: {
      p.R(x - 30 * s, ground - 18 * s, x + 30 * s, ground, r);
      for (int i = -2; i <= 2; ++i) {
        // The heights are 36, 30, 44, 30, 36 from left to right. For i = -1 the remainder is -1,
        // which still counts as true, so the two sides match.
        float tx = x + i * 14 * s, th = (i == 0 ? 44 : i % 2 ? 30 : 36) * s;
        p.R(tx - 4 * s, ground - th, tx + 4 * s, ground, r);
        p.P({{tx - 5.5f * s, ground - th}, {tx, ground - th - 9 * s}, {tx + 5.5f * s, ground - th}}, r);
        p.RF(tx - 1 * s, ground - th + 6 * s, tx + 1 * s, ground - th + 9 * s, Hex(0xffc860));
      }
      for (float bx = x - 30 * s; bx < x + 30 * s; bx += 4 * s)
        p.R(bx, ground - 21 * s, bx + 2 * s, ground - 18 * s, r);
      break;
    }
    case Spires::Volcano:
      p.P({{x - 60 * s, ground},
           {x - 10 * s, ground - 50 * s},
           {x + 10 * s, ground - 50 * s},
           {x + 60 * s, ground}},
          r);
      p.PF({{x - 10 * s, ground - 50 * s},
            {x + 10 * s, ground - 50 * s},
            {x + 4 * s, ground - 38 * s},
            {x + 1 * s, ground - 30 * s},
            {x - 3 * s, ground - 40 * s}},
           R(Hue::Lava)[3]);
      for (int i = 0; i < 4; ++i)
        p.EF(x + (i - 1.5f) * 6 * s, ground - (56 + i * 6) * s, (5 + i * 2) * s, (3 + i) * s,
             WithAlpha(R(Hue::Charcoal)[2], 200));
      break;
    case Spires::Stalactites:
    case Spires::None:
      break;
  }
}

// Everything that scrolls, over a clear sky.
Image Landscape(const Theme& t, uint64_t seed) {
  // Pixels that nothing is painted on stay clear, so the separate sky shows through. Painting runs
  // from far to near.
  Image img(W, H);
  Clouds(img, t, seed);
  // far mountains, optional big features, mid hills, trees, near bushes
  // The ground strips cover the lowest 51 rows, so the scenery stands above that line.
  Layer(img, t.far, 96, 46, 80, seed + 10, true, t.snow);
  // The volcano goes between the far and the mid layer, so the hills hide its foot where they rise
  // above row 96. It spans columns 90 to 210 and needs no wrapped copy.
  if (t.spires == Spires::Volcano) Spire(img, t.spires, 150, 96, 1.0f, t.far, seed);
  Layer(img, t.mid, 114, 20, 60, seed + 20, false, t.snow);
  // These stand well inside the image, from column 44 to about 271, so they are drawn once,
  // without copies across the seam. The same holds for the castle below.
  if (t.spires == Spires::Pyramids) {
    Spire(img, t.spires, 70, 112, 1.0f, R(Hue::Sand), seed);
    Spire(img, t.spires, 128, 114, 0.6f, R(Hue::Sand), seed);
    Spire(img, t.spires, 250, 112, 0.8f, R(Hue::Sand), seed);
  }
  if (t.spires == Spires::Castle) Spire(img, t.spires, 160, 114, 1.3f, t.far, seed);
  const Ramp& bark = t.trees == Trees::Palm ? R(Hue::Tan) : R(Hue::Brown);
  if (t.trees != Trees::None) {
    Rng r(seed + 30);
    int n = t.trees == Trees::Jungle ? 14 : 10;
    for (int i = 0; i < n; ++i) {
      // One tree per slot of W / n columns, placed at 0.1 to 0.9 of the slot to keep the trees
      // spread out: with n = 10, slot 3 and a draw of 0.5 give column 112.
      float x = (i + r.Real(0.1f, 0.9f)) * W / n;
      float s = r.Real(0.9f, 1.5f);
      // Asks Ridge for the same curve as the mid layer, so these arguments must change together
      // with that Layer call, or the trees would float or sink. The 4 extra rows set the foot into
      // the ground.
      float g = Ridge(int(x) % W, 114, 20, 60, seed + 20, false) + 4;
      Ramp leaf = Tint(t.mid, r.Real(-10, 10), 1.1f, -0.06f);
      // A tree near an edge spills over it, so the copies one width to the left and right supply
      // the part that must reappear on the other side.
      for (int dx : {-W, 0, W}) Tree(img, t.trees, x + dx, g, s, leaf, bark, t.snow);
    }
  }
  if (t.spires == Spires::Tombs || t.spires == Spires::Crystals) {
    Rng r(seed + 40);
    for (int i = 0; i < 8; ++i) {
      float x = (i + r.Real(0.2f, 0.8f)) * W / 8;
      // The same curve as the near layer, which is drawn after this block and so covers the lowest
      // rows of the tombs or crystals.
      float g = Ridge(int(x) % W, 128, 8, 40, seed + 50, false) + 3;
      const Ramp& rr = t.spires == Spires::Tombs ? R(Hue::Gray) : R(Hue::Violet);
      for (int dx : {-W, 0, W}) Spire(img, t.spires, x + dx, g, r.Real(0.8f, 1.2f), rr, seed + uint64_t(i));
    }
  }
  Layer(img, t.near, 128, 8, 40, seed + 50, false, t.snow);
  if (t.ceiling) {
    for (int x = 0; x < W; ++x) {
      // For noise between 0 and 1 the roof hangs 18 to 44 rows deep, and a second, finer noise
      // adds 16 rows to some columns for the hanging tips. The light colour falls on the lowest
      // row alone, y = bottom - 1.
      int bottom = int(18 + 26 * WrapFbm(float(x), 0, W, 18, seed + 60, 3));
      bool tip = WrapNoise(float(x), 0, W, 5, seed + 61) > 0.7f;
      if (tip) bottom += 16;
      for (int y = 0; y < bottom; ++y) img.Set(x, y, y > bottom - 2 ? t.far[3] : t.far[1]);
    }
  }
  if (t.fog) {
    // Clear pixels are skipped, so the mist whitens the land and leaves the openings to the sky
    // clear.
    for (int y = 90; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (img.Get(x, y).a > 0 && Bayer(x, y) < 0.3f * WrapNoise(float(x), float(y), W, 30, seed + 70))
          img.Set(x, y, Mix(img.Get(x, y), kWhite, 0.4f));
  }
  return img;
}

Theme ThemeOf(int stage) {
  // Each case assigns a brace list of seven values, which resets the flags and the glow to their
  // defaults. Flags therefore have to be set after that assignment.
  Theme t;
  switch (stage) {
    case 1:  // a green forest
      t = {Hex(0x6fa8e8),  Hex(0xcfe8f4), R(Hue::Teal), R(Hue::Green),
           R(Hue::Forest), Trees::Round,  Spires::None};
      t.clouds = t.sun = true;
      break;
    case 2:  // hills and far peaks
      t = {Hex(0x5c9ce0), Hex(0xf0e8c8), Tint(R(Hue::Slate), 0, 1, 0.1f), R(Hue::Lime), R(Hue::Moss),
           Trees::Round,  Spires::None};
      t.clouds = true, t.snow = false;
      break;
    case 3:  // a graveyard at dusk
      t = {Hex(0x2a1c4a),    Hex(0xb06a80), R(Hue::Indigo), R(Hue::Shadow),
           R(Hue::Charcoal), Trees::Dead,   Spires::Tombs};
      t.moon = t.stars = true;
      break;
    case 4:  // snowfields
      t = {Hex(0x8ab0d8), Hex(0xe8f0f8), R(Hue::Ice), Tint(R(Hue::Slate), 0, 1, 0.15f),
           R(Hue::White), Trees::Pine,   Spires::None};
      t.snow = true;
      break;
    case 5:  // a misty swamp
      t = {Hex(0x5a7060), Hex(0xb8c8a0), R(Hue::Moss), R(Hue::Olive), R(Hue::Mud), Trees::Dead, Spires::None};
      t.fog = true;
      break;
    case 6:  // a mountain pass at sunset
      t = {Hex(0x4a4a8a), Hex(0xf0a060), R(Hue::Rust), R(Hue::Brown), R(Hue::Mud), Trees::Pine, Spires::None};
      t.sun = true, t.glow = Hex(0xff9050);
      break;
    case 7:  // a cave of crystals
      t = {Hex(0x1a1428),  Hex(0x3a2a50), R(Hue::Charcoal), R(Hue::Slate),
           R(Hue::Shadow), Trees::None,   Spires::Crystals};
      t.ceiling = true;
      break;
    case 8:  // the fire realm
      t = {Hex(0x3a0c14),  Hex(0xe05020), R(Hue::Charcoal), R(Hue::Rust),
           R(Hue::Shadow), Trees::Dead,   Spires::Volcano};
      t.glow = Hex(0xff6020);
      break;
    case 9:  // desert and pyramids
      t = {Hex(0x58a0e0), Hex(0xf8e0a8), R(Hue::Tan),     R(Hue::Sand),
           R(Hue::Amber), Trees::Palm,   Spires::Pyramids};
      t.sun = true;
      break;
    case 10:  // jungle
      t = {Hex(0x58a890), Hex(0xd8f0c0), R(Hue::Teal), R(Hue::Forest),
           R(Hue::Green), Trees::Jungle, Spires::None};
      t.fog = true;
      break;
    case 11:  // a crystal night
      t = {Hex(0x100c30),  Hex(0x5a3a8a), R(Hue::Indigo),  R(Hue::Purple),
           R(Hue::Shadow), Trees::None,   Spires::Crystals};
      t.stars = t.moon = true;
      break;
    // Stage 12, and also any number outside 1 to 11.
    default:  // the dark castle under a red moon
      t = {Hex(0x1c0a18),   Hex(0x8a2a2a), R(Hue::Shadow), R(Hue::Charcoal),
           R(Hue::Crimson), Trees::Dead,   Spires::Castle};
      t.moon = true, t.glow = Hex(0xd04030);
      break;
  }
  return t;
}

}  // namespace

void MakeBackgrounds(Output& out) {
  for (int s = 1; s <= 12; ++s) {
    const Theme theme = ThemeOf(s);
    // StageView hashes the same word and number, so the story pictures show these same landscapes;
    // changing the seed here alone would separate them.
    const uint64_t seed = Hash("stage", uint64_t(s));
    const Image land = Landscape(theme, seed), sky = Sky(theme, seed);
    // The play scene shows the sky on a layer of its own behind the scrolling land, so the sun and the
    // moon stay where they are.
    out.Add("texture/map/stage" + std::to_string(s), land, kWorldScale, "maps");
    out.Add("texture/map/stage" + std::to_string(s) + "_sky", sky, kWorldScale, "maps");
    // The menu shows the whole view faded to a warm, quiet tint.
    Image menu = sky;
    Blit(menu, land, 0, 0);
    // Two steps of fading: the recolour, then a quarter of the way to cream. In the red channel
    // the second step lifts 0 to 58 and brings 255 to about 249, which flattens the contrast.
    Recolor(menu, 0.7f, Hex(0xf0d8b0), 0.45f);
    for (auto& px : menu.Pixels()) px = Mix(px, Hex(0xe8dcc8), 0.25f);
    char name[64];
    std::snprintf(name, sizeof name, "texture/map_nocolor/menu_background_%03d", s);
    out.Add(name, menu, kWorldScale, "menu-backgrounds");
  }
}

}  // namespace pellmoor::artgen

namespace pellmoor::artgen {

namespace {

constexpr int PW = 160, PH = 120;  // a story picture, shown at 480 x 360

// A view of a stage: its sky with its land over it, the lower middle of the landscape.
Image StageView(int stage) {
  const Theme theme = ThemeOf(stage);
  const uint64_t seed = Hash("stage", uint64_t(stage));
  // Cuts columns 80 to 239 and rows 60 to 179 from both images, so sky and land stay aligned. The
  // sun and moon of Sky end above row 60 and fall outside the cut, so a story picture that needs a
  // sun paints its own.
  Image view = Crop(Sky(theme, seed), (W - PW) / 2, H - PH, PW, PH);
  Blit(view, Crop(Landscape(theme, seed), (W - PW) / 2, H - PH, PW, PH), 0, 0);
  return view;
}

// The royal castle on its hill, `x` its middle and `ground` the foot of its walls.
Image Castle(bool lit) {
  Image c(PW, PH);
  Pen p{c, 1};
  const Ramp& stone = R(Hue::Bone);
  const Ramp& roof = R(Hue::Crimson);
  p.E(80, 112, 70, 22, R(Hue::Green));
  p.R(58, 52, 102, 96, stone, true);  // the keep
  p.R(44, 44, 58, 96, stone, true);   // the towers
  p.R(102, 44, 116, 96, stone, true);
  p.R(74, 30, 86, 52, stone, true);  // the high tower
  for (int x = 58; x < 102; x += 6) p.RF(float(x), 48, float(x + 3), 52, stone[2]);
  p.P({{42, 44}, {51, 26}, {60, 44}}, roof);
  p.P({{100, 44}, {109, 26}, {118, 44}}, roof);
  p.P({{72, 30}, {80, 12}, {88, 30}}, roof);
  p.L(80, 12, 80, 6, kInk);
  p.PF({{80, 6}, {89, 8}, {80, 10}}, R(Hue::Gold)[3]);
  p.E(80, 90, 7, 9, R(Hue::Charcoal));  // the gate
  p.RF(73, 90, 87, 97, R(Hue::Charcoal)[1]);
  const Rgba window = lit ? R(Hue::Yellow)[4] : R(Hue::Charcoal)[1];
  for (float wx : {49.0f, 109.0f}) p.RF(wx, 56, wx + 3, 62, window);
  for (float wx : {66.0f, 91.0f}) p.RF(wx, 62, wx + 3, 69, window);
  p.RF(79, 36, 82, 42, window);
  Outline(c, kInk);
  return c;
}

Image PeacePicture() {
  Image img = StageView(1);
  Recolor(img, 0.0f, Hex(0xfff0c0), 0.15f);
  FillEllipse(img, 22, 20, 13, 13, WithAlpha(R(Hue::Yellow)[4], 90));
  FillEllipse(img, 22, 20, 9, 9, R(Hue::Yellow)[4]);
  Blit(img, Castle(true), 0, 0);
  Blit(img, PrincessPicture(), 112, 80);
  return img;
}

Image DarknessPicture() {
  Image img = StageView(8);
  // The recolour comes before the figures, so it darkens the landscape and leaves the colours of
  // lords, castle and lightning as given.
  Recolor(img, 0.6f, Hex(0x3a0c24), 0.55f);
  // Three monstrous lords rise behind the castle, their eyes burning.
  for (int i = 0; i < 3; ++i) {
    const float cx = 34.0f + 46.0f * float(i), top = i == 1 ? 6.0f : 18.0f;
    Image lord(PW, PH);
    Pen p{lord, 1};
    p.EF(cx, top + 34, 22, 30, Hex(0x12060e));
    p.PF({{cx - 18, top + 14}, {cx - 26, top - 4}, {cx - 9, top + 8}}, Hex(0x12060e));
    p.PF({{cx + 18, top + 14}, {cx + 26, top - 4}, {cx + 9, top + 8}}, Hex(0x12060e));
    Blit(img, Glow(lord, WithAlpha(R(Hue::Magenta)[2], 140), 2), 0, 0);
    // Left edges of the eyes, each 3 wide: cx - 7 to cx - 4 and cx + 4 to cx + 7, equally far from
    // the middle.
    for (float ex : {cx - 7, cx + 4}) {
      FillEllipse(img, ex + 1.5f, top + 24, 3.5f, 2.5f, WithAlpha(R(Hue::Red)[4], 120));
      FillRect(img, int(ex), int(top + 23), int(ex) + 3, int(top + 25), R(Hue::Yellow)[4]);
    }
  }
  Blit(img, Silhouette(Castle(false), Hex(0x08040a)), 0, 0);
  // Lightning over the towers.
  Line(img, 120, 0, 112, 14, R(Hue::Violet)[4]);
  Line(img, 112, 14, 118, 18, R(Hue::Violet)[4]);
  Line(img, 118, 18, 108, 34, R(Hue::Violet)[4]);
  return img;
}

Image HeroesPicture() {
  Image img = StageView(2);
  Recolor(img, 0.1f, Hex(0xffc080), 0.3f);
  // The road to the twelve lands, towards the morning sun.
  FillEllipse(img, 132, 70, 16, 16, WithAlpha(R(Hue::Orange)[4], 110));
  FillEllipse(img, 132, 70, 11, 11, R(Hue::Yellow)[4]);
  FillPolygon(img, {{0, 120}, {70, 120}, {136, 84}, {126, 84}}, R(Hue::Tan)[2]);
  FillPolygon(img, {{18, 120}, {52, 120}, {132, 84}, {129, 84}}, R(Hue::Tan)[3]);
  Image shade(PW, PH);
  FillEllipse(shade, 48, 117, 30, 4, WithAlpha(Hex(0x0c0814), 110));
  Blit(img, shade, 0, 0);
  // The heroes come after the shadow, and the second is painted over the first where they meet.
  BlitScaled(img, HeroPicture(true), 6, 58, 2);
  BlitScaled(img, HeroPicture(false), 34, 58, 2);
  return img;
}

}  // namespace

void MakePrologue(Output& out) {
  out.Add("texture/prologue/prologue_1", PeacePicture(), 3, "prologue");
  out.Add("texture/prologue/prologue_2", DarknessPicture(), 3, "prologue");
  out.Add("texture/prologue/prologue_3", HeroesPicture(), 3, "prologue");
}

}  // namespace pellmoor::artgen
