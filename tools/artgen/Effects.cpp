// Effect pictures: four frames per effect name, "texture/effect/<name>_1" .. "_4", drawn from a few
// families (bursts, explosions, slashes, bolts, rising sparkles, shields, projectiles). Fading is done
// with an ordered dither so the pixels stay hard.
#include <cmath>
#include <functional>
#include <string>

#include "Art.h"
#include "Pen.h"

namespace pellmoor::artgen {

namespace {

constexpr float kPi = 3.14159265f;

// Removes a dithered share of the pixels: 0 keeps all, 1 removes all.
void Fade(Image& img, float amount) {
  // Callers pass (t - start) * slope, which is negative early on, so this return keeps the early
  // frames whole. Burst at t = 1/3 passes about -0.35 and loses nothing; at t = 1 it passes 0.72.
  if (amount <= 0) return;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x)
      if (Bayer(x, y) < amount) img.Set(x, y, kClear);
}

Ramp Fire() { return R(Hue::Orange); }

// A flash of rays, a ring and sparks, growing with t in [0, 1].
Image Burst(int size, const Ramp& c, float t, int rays, bool ring, uint64_t seed) {
  // The generator restarts from the same seed for each frame and the number of draws does not
  // depend on t, so rays and sparks keep their directions from frame to frame and just move
  // outward. A random draw made conditional on t would make them jump.
  Image img(size, size);
  float cx = size / 2.0f, cy = size / 2.0f, R0 = size * 0.46f;
  Rng rng(seed);
  // The core shrinks from 35% of R0 at t = 0 to 15% at t = 2/3, then disappears, leaving the rays
  // and ring to finish.
  if (t < 0.7f) FillEllipse(img, cx, cy, R0 * (0.35f - t * 0.3f), R0 * (0.35f - t * 0.3f), c[4]);
  for (int i = 0; i < rays; ++i) {
    // With rays = 0 the loop body never runs, so the division by rays is not reached;
    // FX_UseArtifact relies on this to get just the core, ring and sparks.
    float a = i * 2 * kPi / rays + rng.Real(-0.2f, 0.2f);
    // The inner end travels from 0.1 to 0.55 of R0. The outer end reaches at least 0.75 of R0 at t
    // = 1 even with the smallest random factor, so a ray never turns inside out.
    float l0 = R0 * (0.1f + t * 0.45f), l1 = R0 * (0.45f + t * 0.55f) * rng.Real(0.75f, 1.0f);
    Capsule(img, cx + std::cos(a) * l0, cy + std::sin(a) * l0, cx + std::cos(a) * l1, cy + std::sin(a) * l1,
            std::max(0.6f, size * 0.035f * (1 - t)), i % 2 ? c[3] : c[4]);
  }
  if (ring) {
    float r = R0 * (0.3f + t * 0.7f);
    // The band thins as it spreads but keeps a thickness of one pixel, so it does not vanish
    // before the fade.
    Ring(img, cx, cy, r - std::max(1.0f, size * 0.05f * (1 - t)), r, c[2]);
  }
  for (int i = 0; i < 10; ++i) {
    float a = rng.Real(0, 2 * kPi), d = R0 * rng.Real(0.3f, 1.0f) * (0.4f + t * 0.6f);
    img.Set(int(cx + std::cos(a) * d), int(cy + std::sin(a) * d), c[4]);
  }
  Fade(img, (t - 0.55f) * 1.6f);
  return img;
}

Image Explosion(int size, float t, uint64_t seed, const Ramp& fire) {
  Image img(size, size);
  Rng rng(seed);
  float cx = size / 2.0f, cy = size * 0.55f;
  const Ramp smoke = R(Hue::Gray);
  for (int i = 0; i < 9; ++i) {
    float a = rng.Real(0, 2 * kPi), d = size * 0.2f * rng.Real(0.2f, 1) * (0.5f + t);
    float r = size * (0.12f + 0.14f * t) * rng.Real(0.7f, 1.1f);
    // In the last two of the four frames (t = 2/3 and 1) the odd puffs turn to smoke while the
    // even ones keep burning.
    const Ramp& ramp = t > 0.6f && i % 2 ? smoke : fire;
    ShadeEllipse(img, cx + std::cos(a) * d, cy + std::sin(a) * d - t * size * 0.12f, r, r, ramp);
  }
  if (t < 0.5f) FillEllipse(img, cx, cy, size * 0.16f * (1 - t), size * 0.16f * (1 - t), Hex(0xfff6d0));
  // The outline goes on while the puffs are still whole, and the dither then thins ink and fill
  // together. Fading first would leave holes for the outline to deal with.
  Outline(img, WithAlpha(kInk, 255));
  Fade(img, (t - 0.6f) * 1.8f);
  return img;
}

// A crescent of a swing, opening from angle a0 by `sweep` (radians), facing right.
Image Slash(int w, int h, float a0, float sweep, float t, const Ramp& c) {
  Image img(w, h);
  float cx = w * 0.35f, cy = h * 0.5f, R0 = std::min(w, h) * 0.45f;
  // The head starts at 45% of the sweep and arrives at t = 0.55; the tail waits until t = 0.35 and
  // then follows. With a0 = -2.3 and sweep = 1.6 the arc covers -2.3 to -1.58 at t = 0 and -1.26
  // to -0.7 at t = 1. The sweep must be positive: a negative one puts a1 below start and no pixel
  // passes the test.
  float a1 = a0 + sweep * std::min(1.0f, 0.45f + t);
  float start = a0 + sweep * std::max(0.0f, t - 0.35f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      float d = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
      // atan2 gives angles from -pi to pi, so those below a0 are moved up a full turn. That keeps
      // an arc in one piece when it runs past pi; the 0.01 is slack for rounding at the first
      // edge.
      if (a < a0 - 0.01f) a += 2 * kPi;
      if (a < start || a > a1) continue;
      float u = (a - start) / std::max(0.01f, a1 - start);  // 0 tail .. 1 head
      // The width is zero at the tail and 32% of R0 at the head, measured inward from the outer
      // rim, which gives the crescent its taper.
      float width = R0 * 0.32f * u;
      if (d > R0 || d < R0 - width) continue;
      float edge = (R0 - d) / std::max(1.0f, width);
      img.Set(x, y, edge < 0.3f ? c[4] : edge < 0.65f ? c[3] : c[2]);
    }
  Fade(img, (t - 0.6f) * 1.5f);
  return img;
}

Image Bolt(int w, int h, float t, uint64_t seed, const Ramp& c) {
  Image img(w, h);
  Rng rng(seed);
  float x = w / 2.0f;
  std::vector<Pt> pts;
  // The path steps down in ninths of the height, starting at the middle. Each step drifts sideways
  // by up to 30% of the width, and the clamp keeps the joints between 20% and 80% of it. h must be
  // above zero, or y would never advance.
  for (float y = 0; y <= h; y += h / 9.0f) {
    pts.push_back({x, y});
    x = std::clamp(x + rng.Real(-w * 0.3f, w * 0.3f), w * 0.2f, w * 0.8f);
  }
  float glow = t < 0.75f ? 2.6f : 1.4f;
  // The wide darker pass has to be complete before the thin bright one; drawing both per segment
  // would let the next segment's glow cover the end of the previous core.
  for (size_t i = 1; i < pts.size(); ++i)
    Capsule(img, pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, glow, c[2]);
  for (size_t i = 1; i < pts.size(); ++i)
    Capsule(img, pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y, 1.0f, c[4]);
  // a side branch
  size_t b = pts.size() / 3;
  // The branch leaves from the joint a third of the way along. The first point is pushed at y = 0,
  // so the index is valid for any positive height.
  Capsule(img, pts[b].x, pts[b].y, pts[b].x + rng.Real(-w * 0.4f, w * 0.4f), pts[b].y + h * 0.15f, 0.7f,
          c[3]);
  FillEllipse(img, pts.back().x, h - 4.0f, w * 0.4f * (0.5f + t), 3, c[3]);
  Fade(img, (t - 0.6f) * 1.6f);
  return img;
}

// Symbols that rise and fade: crosses for healing, sparkles for treasure.
Image Rising(int size, const Ramp& c, float t, bool crosses, uint64_t seed) {
  Image img(size, size);
  Rng rng(seed);
  for (int i = 0; i < 7; ++i) {
    float x = rng.Real(size * 0.15f, size * 0.85f);
    // Symbols start between 50% and 90% of the height and all climb by 55% of it, so the highest
    // may pass the top edge by t = 1. The seed fixes their columns and spacing across the frames.
    float y = size * 0.9f - (rng.Real(0, 0.4f) + t * 0.55f) * size;
    // The size is drawn even for sparkles, which ignore it, so both kinds use the same random
    // sequence.
    int s = rng.Int(1, 2);
    Rgba col = c[3 + (i & 1)];
    if (crosses) {
      FillRect(img, int(x) - s, int(y), int(x) + s, int(y), col);
      FillRect(img, int(x), int(y) - s, int(x), int(y) + s, col);
    } else {
      img.Set(int(x), int(y), kWhite);
      img.Set(int(x) - 1, int(y), col), img.Set(int(x) + 1, int(y), col);
      img.Set(int(x), int(y) - 1, col), img.Set(int(x), int(y) + 1, col);
    }
  }
  Ring(img, size / 2.0f, size * 0.8f, size * 0.3f * (0.5f + t), size * 0.3f * (0.5f + t) + 1.2f,
       WithAlpha(c[2], 220));
  Fade(img, (t - 0.5f) * 1.4f);
  return img;
}

Image Shield(int size, const Ramp& c, float t, int pattern) {
  Image img(size, size);
  // The radius breathes through one full sine wave, so t = 0 and t = 1 give the same size and the
  // loop closes. For size 48 the four radii are about 21.1, 22.0, 20.3 and 21.1.
  float cx = size / 2.0f, cy = size / 2.0f, r = size * (0.44f + 0.02f * std::sin(t * 2 * kPi));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::sqrt(dx * dx + dy * dy);
      if (d > r) continue;
      // From the rim inward come 1.5 pixels of solid colour, 1.5 of a lighter alpha, then the
      // see-through interior, where the pattern is applied.
      if (d > r - 1.5f) {
        img.Set(x, y, c[4]);
      } else if (d > r - 3) {
        img.Set(x, y, WithAlpha(c[3], 200));
      } else {
        bool mark = false;
        // Marks the top and left edges of alternate 4 x 4 cells. Pattern 0 matches none of these
        // tests and leaves the interior plain.
        if (pattern == 1) mark = ((x / 4 + y / 4) % 2 == 0) && (x % 4 == 0 || y % 4 == 0);  // hex-ish grid
        if (pattern == 2) mark = std::fabs(std::sin((dx + dy) * 0.5f + t * 6)) < 0.12f;     // ripples
        // A ring sits where d + t * 6 is constant, so the rings close toward the centre as t
        // grows.
        if (pattern == 3) mark = int(d + t * 6) % 5 == 0;                                   // rings
        img.Set(x, y, mark ? WithAlpha(c[3], 170) : WithAlpha(c[2], 70));
      }
    }
  // a highlight on the upper left
  FillEllipse(img, cx - r * 0.45f, cy - r * 0.5f, r * 0.22f, r * 0.12f, WithAlpha(kWhite, 200));
  return img;
}

Image Stars(int size, float t) {
  Image img(size, size / 2);
  float cx = size / 2.0f, cy = size / 4.0f;
  for (int i = 0; i < 3; ++i) {
    // Over the run the stars turn by a third of a circle, exactly their spacing, so each ends
    // where its neighbour began and the last frame matches the first. The unequal radii below
    // flatten the orbit, as if seen from the side.
    float a = t * 2 * kPi / 3 + i * 2 * kPi / 3;
    float x = cx + std::cos(a) * size * 0.35f, y = cy + std::sin(a) * size * 0.12f;
    Pen p{img, 1};
    p.PF({{x, y - 3},
          {x + 1, y - 1},
          {x + 3, y},
          {x + 1, y + 1},
          {x, y + 3},
          {x - 1, y + 1},
          {x - 3, y},
          {x - 1, y - 1}},
         R(Hue::Yellow)[4]);
  }
  Outline(img, kInk);
  return img;
}

Image Flames(int w, int h, const Ramp& c, float t, uint64_t seed) {
  Image img(w, h);
  // t * 7 truncates to 0, 2, 4 and 7 over the four frames, so each frame gets its own seed and the
  // flames flicker instead of growing.
  Rng rng(seed + uint64_t(t * 7));
  for (int i = 0; i < 9; ++i) {
    // Nine tongues stand from 10% to 90% of the width. Each base is 14% wide against a spacing of
    // 10%, so neighbours overlap and leave no gaps along the bottom between them.
    float x = w * (0.1f + 0.8f * i / 8.0f);
    float top = h * rng.Real(0.05f, 0.45f);
    Pen p{img, 1};
    p.PF({{x - w * 0.07f, float(h)}, {x + rng.Real(-2, 2), top}, {x + w * 0.07f, float(h)}},
         i % 2 ? c[3] : c[2]);
  }
  Pen p{img, 1};
  for (int i = 0; i < 5; ++i) p.D(rng.Real(0, float(w)), rng.Real(0, h * 0.4f), c[4]);
  return img;
}

Image FireballRight(int w, int h, const Ramp& c, float t, bool left) {
  Image img(w, h);
  float cx = w * 0.68f, cy = h / 2.0f, r = h * 0.36f;
  for (int i = 0; i < 5; ++i) {
    float x = cx - (i + 1) * r * 0.55f, rr = r * (0.8f - i * 0.14f);
    // The offset alternates along the tail. int(t * 4) is 0, 1, 2 and 4, so the tail flips in the
    // second frame and has the same shape in the other three.
    float wob = ((i + int(t * 4)) % 2 ? 1 : -1) * h * 0.06f;
    FillEllipse(img, x, cy + wob, rr, rr, i < 2 ? c[3] : c[2]);
  }
  ShadeEllipse(img, cx, cy, r, r, c);
  FillEllipse(img, cx + r * 0.15f, cy - r * 0.1f, r * 0.45f, r * 0.45f, c[4]);
  Outline(img, kInk);
  // The mirroring comes last so that tail, highlight and outline turn together.
  return left ? FlipH(img) : img;
}

// One table entry. draw gets t from 0 to 1 for smooth motion and the frame index 0 to 3 for
// flicker and seeds; it builds a new image on each call.
struct Fx {
  std::string name;
  std::function<Image(float t, int frame)> draw;
  int scale = kWorldScale;
};

// Builds the table that MakeEffects runs. The drawing functions are called after this one has
// returned, so they must capture its locals by value, as those using hit, a0 and sweep do.
std::vector<Fx> AllEffects() {
  std::vector<Fx> fx;
  auto add = [&](std::string n, std::function<Image(float, int)> d) {
    fx.push_back({std::move(n), std::move(d)});
  };
  const Ramp hit = Tint(R(Hue::Yellow), 0, 0.8f, 0.08f);
  add("FX_Attack", [=](float t, int) { return Burst(24, hit, t, 8, true, 1); });
  add("FX_Attack_Way", [=](float t, int) { return Slash(32, 32, -2.3f, 1.6f, t, R(Hue::Sky)); });
  add("FX_BossDeath", [](float t, int) { return Explosion(64, t, 3, R(Hue::Orange)); });
  add("FX_Ghost", [](float t, int f) {
    Image img(24, 32);
    Pen p{img, 1};
    // Moving the pen instead of the points lets the ghost rise by 10 units while its coordinates
    // stay fixed.
    p.dy = -t * 10;
    p.P({{12, 8},
         {17, 11},
         {17, 22},
         {15, 20 + float(f % 2)},
         {12, 23},
         {9, 20 + float(f % 2)},
         {7, 22},
         {7, 11}},
        R(Hue::Ice));
    p.D(10, 14, kInk), p.D(13, 14, kInk);
    Outline(img, kInk);
    Fade(img, t * 0.7f);
    return img;
  });
  // Static storage lets the lambdas read this table after the function has returned, without
  // capturing it.
  static constexpr Hue kShards[5] = {Hue::Rust, Hue::Brown, Hue::Tan, Hue::Blue, Hue::Yellow};
  for (int i = 0; i < 5; ++i) {
    add("FX_Destroy00" + std::to_string(i + 1), [i](float t, int) {
      Image img(32, 32);
      Rng rng(uint64_t(40 + i));
      const Ramp& c = R(kShards[i]);
      for (int s = 0; s < 12; ++s) {
        // y grows downward, so these negative angles throw the shards up and to the sides.
        float a = rng.Real(-kPi * 0.95f, -kPi * 0.05f), v = rng.Real(5, 13), sz = rng.Real(1.5f, 2.8f);
        // The t * t term is the fall. A shard going straight up with v = 10 is at y = 18.5 at t =
        // 0, about 16.3 in the two middle frames, and back at 18.5 at t = 1.
        float x = 16 + std::cos(a) * v * (0.35f + t), y = 22 + std::sin(a) * v * (0.35f + t) + t * t * 10;
        Pen p{img, 1};
        p.P({{x - sz, y - sz * 0.6f},
             {x + sz, y - sz},
             {x + sz * 0.7f, y + sz},
             {x - sz * 0.8f, y + sz * 0.7f}},
            c);
      }
      Outline(img, kInk);
      // The dust comes after the outline, so it stays soft with no ink edge.
      for (int s = 0; s < 3; ++s) {
        float x = 10 + s * 6.0f, r = 3 + t * 3;
        FillEllipse(img, x, 27 - t * 5, r, r * 0.7f, WithAlpha(R(Hue::Bone)[3], 150));
      }
      Fade(img, (t - 0.5f) * 1.6f);
      return img;
    });
  }
  add("FX_Explosion", [](float t, int) { return Explosion(40, t, 5, R(Hue::Orange)); });
  add("FX_Heal", [](float t, int) { return Rising(32, R(Hue::Lime), t, true, 6); });
  add("FX_Jump", [](float t, int) {
    Image img(32, 16);
    for (int i = 0; i < 4; ++i) {
      // Two puffs go to each side, from 2.4 and 5.4 pixels off the centre at t = 0 to 6.4 and 14.4
      // at t = 1.
      float x = 16 + (i < 2 ? -1 : 1) * (4 + (i % 2) * 5) * (0.6f + t), r = 3.2f - t * 1.5f;
      ShadeEllipse(img, x, 11 - t * 3, r, r * 0.8f, R(Hue::Tan));
    }
    Outline(img, kInk);
    Fade(img, (t - 0.5f) * 1.6f);
    return img;
  });
  add("FX_Lightning", [](float t, int f) { return Bolt(24, 80, t, uint64_t(f) + 9, R(Hue::Yellow)); });
  // Scaling t stops the burst at 0.8, where the fade is 0.4 instead of 0.72, so more of the last
  // frame remains.
  add("FX_Artifact", [](float t, int) { return Burst(64, R(Hue::Gold), t * 0.8f, 16, true, 11); });
  add("FX_HiddenJewel", [](float t, int) { return Rising(32, R(Hue::Cyan), t, false, 12); });
  add("FX_UseArtifact", [](float t, int) { return Burst(32, R(Hue::Gold), t, 0, true, 13); });
  for (int i = 1; i <= 3; ++i) {
    float a0 = i == 1 ? -1.6f : i == 2 ? -1.2f : -0.4f;
    float sweep = i == 3 ? -1.8f : 2.2f;
    add("effect05_0" + std::to_string(i), [=](float t, int) {
      // Slash needs a positive sweep, so the negative value just selects the mirrored branch and
      // its size is not used. For i = 3 the arc runs from -1.8 to 0.4 and is then flipped to face
      // left.
      return sweep > 0 ? Slash(40, 40, a0, sweep, t, R(Hue::White))
                       : FlipH(Slash(40, 40, -a0 - 2.2f, 2.2f, t, R(Hue::White)));
    });
  }
  add("effect07", [](float t, int) {
    // t stays between 0.45 and 0.55, where the crescent is nearly at full length and Slash does
    // not fade it, so the four frames differ slightly.
    Image img = Slash(32, 48, -1.3f, 2.6f, 0.45f + t * 0.1f, R(Hue::Sky));
    Blit(img, Glow(img, WithAlpha(R(Hue::Cyan)[3], 160), 2), 0, 0);
    return img;
  });
  add("effect08", [](float t, int f) {
    Image img(96, 16);
    float hh = 4.5f + (f % 2) * 1.2f - t * 1.5f;
    FillRect(img, 0, int(8 - hh), 95, int(8 + hh), R(Hue::Violet)[3]);
    FillRect(img, 0, int(8 - hh * 0.45f), 95, int(8 + hh * 0.45f), R(Hue::White)[4]);
    // The sparks start 5 pixels further right in each frame, so they seem to run along the top of
    // the beam.
    for (int x = f * 5; x < 96; x += 14) img.Set(x, int(8 - hh - 1), R(Hue::Magenta)[4]);
    FillEllipse(img, 4, 8, 5, 7, R(Hue::White)[4]);
    return img;
  });
  add("effect02", [](float t, int) { return Rising(40, R(Hue::Pink), t, true, 21); });
  add("effect03", [](float t, int) { return Explosion(48, t, 22, R(Hue::Orange)); });
  // Boss effects.
  add("Boss_effect_01", [](float t, int) { return Stars(32, t); });
  add("Boss_effect_03", [](float t, int) { return Shield(48, R(Hue::Gray), t, 1); });
  add("Boss_effect_04", [](float t, int) { return Shield(48, R(Hue::Sky), t, 0); });
  add("Boss_effect_05", [](float t, int) { return Shield(48, R(Hue::Red), t, 2); });
  add("Boss_effect_06", [](float t, int) { return Shield(48, R(Hue::Blue), t, 2); });
  add("Boss_effect_07", [](float t, int) { return Rising(48, R(Hue::Lime), t, true, 31); });
  add("Boss_effect_09", [](float t, int f) {
    Image img(32, 32);
    for (int i = 0; i < 6; ++i) {
      // The sparks spiral in from 12 to 6 pixels while the ball drawn over them grows, so by the
      // last frame it covers them.
      float a = i * kPi / 3 + t * 2, d = 12 * (1 - t * 0.5f);
      FillEllipse(img, 16 + std::cos(a) * d, 16 + std::sin(a) * d, 1.5f, 1.5f, R(Hue::Yellow)[4]);
    }
    ShadeEllipse(img, 16, 16, 5 + t * 4 + f % 2, 5 + t * 4 + f % 2, Fire());
    FillEllipse(img, 16, 16, 2.5f, 2.5f, Hex(0xfff6d0));
    return img;
  });
  add("Boss_effect_10", [](float t, int f) {
    // the breath goes left, toward the hero
    Image img(80, 32);
    for (int i = 0; i < 12; ++i) {
      // The puffs run from x = 78 at the mouth to 6.5 at the far end and widen on the way. The (i
      // + f) % 2 term swells alternate puffs and swaps them each frame.
      float x = 78 - i * 6.5f, r = 3 + i * 0.9f + ((i + f) % 2) * 1.2f;
      const Ramp& c = i < 3 ? R(Hue::Yellow) : R(Hue::Orange);
      ShadeEllipse(img, x, 16 + std::sin(i + t * 6) * 2, r, r * 0.85f, c);
    }
    return img;
  });
  add("Boss_effect_11", [](float t, int) { return Shield(48, R(Hue::Purple), t, 3); });
  add("Boss_effect_12", [](float t, int) { return Flames(48, 48, R(Hue::Red), t, 41); });
  // Projectiles and bombs.
  add("Fireball", [](float t, int) { return FireballRight(32, 16, Fire(), t, false); });
  add("BossFire", [](float t, int) { return FireballRight(32, 16, R(Hue::Lava), t, true); });
  add("Hornshot", [](float t, int) {
    Image img(20, 20);
    Pen p{img, 1};
    float a = t * 2 * kPi;
    float c = std::cos(a), s = std::sin(a);
    // Rotates a point about the picture's centre (10, 10). a makes a whole turn, so the first and
    // last frames show the same pose.
    auto rot = [&](float x, float y) { return Pt{10 + x * c - y * s, 10 + x * s + y * c}; };
    p.P({rot(-7, -2), rot(6, -1), rot(8, 0), rot(6, 1), rot(-7, 3)}, R(Hue::Bone), true);
    Outline(img, kInk);
    return img;
  });
  add("Meteo", [](float t, int f) {
    Image img(32, 32);
    for (int i = 0; i < 5; ++i)
      FillEllipse(img, 18.0f - i * 3.0f, 18.0f - i * 3.6f, 5.5f - i, 5.5f - i,
                  i < 2 ? R(Hue::Orange)[3] : R(Hue::Red)[2]);
    ShadeEllipse(img, 21, 22, 6, 6, R(Hue::Brown));
    FillEllipse(img, 19, 20, 2.0f + f % 2, 2, R(Hue::Lava)[3]);
    Outline(img, kInk);
    (void)t;
    return img;
  });
  add("Bomb", [](float t, int f) {
    Image img(16, 16);
    Pen p{img, 1};
    p.E(7.5f, 10, 5, 5, R(Hue::Charcoal), true);
    p.R(6, 3.5f, 9, 6, R(Hue::Gray));
    p.C(9, 4, 12, 1.5f, 0.5f, R(Hue::Tan));
    p.D(12.5f - f % 2, 1, R(Hue::Yellow)[4]);
    p.D(13.5f, 2.0f - f % 2, R(Hue::Orange)[4]);
    Outline(img, kInk);
    (void)t;
    return img;
  });
  // The hero's auras and the protection bubble.
  add("ChargeEffect", [](float t, int) { return Burst(40, R(Hue::Sky), 0.2f + t * 0.5f, 12, true, 51); });
  add("PowerEffect", [](float t, int) { return Flames(40, 40, R(Hue::Red), t, 52); });
  add("SpeedEffect", [](float t, int f) {
    Image img(40, 40);
    // A seed per frame scatters the streaks anew each time, which gives the rush its flicker.
    Rng rng(uint64_t(53 + f));
    for (int i = 0; i < 8; ++i) {
      float y = rng.Real(4, 36), x = rng.Real(0, 20), l = rng.Real(8, 16);
      Capsule(img, x, y, x + l, y, 0.6f, R(Hue::Sky)[3 + (i & 1)]);
    }
    (void)t;
    return img;
  });
  add("RunEffect", [](float t, int f) {
    Image img = Flames(40, 40, R(Hue::Yellow), t, 54 + uint64_t(f));
    return img;
  });
  add("ShieldEffect", [](float t, int) { return Shield(40, R(Hue::Gold), t, 0); });
  // Weather, hearts and the boss warning.
  add("Raindrop", [](float t, int f) {
    Image img(8, 16);
    // The drop falls for three frames, slanting left, and the fourth shows the splash near the
    // bottom.
    if (f < 3) {
      Capsule(img, 5, 2.0f + t * 6, 3, 8.0f + t * 6, 0.6f, R(Hue::Sky)[4]);
    } else {
      img.Set(1, 14, R(Hue::Sky)[4]), img.Set(6, 14, R(Hue::Sky)[4]), img.Set(3, 13, R(Hue::Sky)[3]);
    }
    return img;
  });
  add("Snowflake", [](float, int f) {
    Image img(8, 8);
    Pen p{img, 1};
    p.D(4, 4, kWhite);
    // The arms alternate between a plus and a cross, so the flake seems to turn.
    if (f % 2)
      p.D(3, 4, R(Hue::Ice)[4]), p.D(5, 4, R(Hue::Ice)[4]), p.D(4, 3, R(Hue::Ice)[4]),
          p.D(4, 5, R(Hue::Ice)[4]);
    else
      p.D(3, 3, R(Hue::Ice)[4]), p.D(5, 5, R(Hue::Ice)[4]), p.D(5, 3, R(Hue::Ice)[4]),
          p.D(3, 5, R(Hue::Ice)[4]);
    return img;
  });
  add("Heart", [](float t, int) {
    Image img(16, 16);
    Pen p{img, 1};
    // Just the lower tip uses s, moving between about 12.8 and 15.2, so the heart beats without
    // shifting its top.
    float s = 1 + 0.1f * std::sin(t * 2 * kPi);
    p.P({{8, 14 * s}, {2, 8}, {2, 4}, {5, 2}, {8, 4.5f}, {11, 2}, {14, 4}, {14, 8}}, R(Hue::Pink), true);
    p.D(4.5f, 4.5f, kWhite);
    Outline(img, kInk);
    return img;
  });
  add("Warning", [](float t, int f) {
    Image img(32, 32);
    Pen p{img, 1};
    p.P({{16, 2}, {30, 28}, {2, 28}}, f % 2 ? R(Hue::Red) : R(Hue::Orange), true);
    p.R(14.5f, 10, 17.5f, 20, R(Hue::White));
    p.R(14.5f, 22, 17.5f, 25, R(Hue::White));
    Outline(img, kInk);
    (void)t;
    return img;
  });
  return fx;
}

}  // namespace

void MakeEffects(Output& out) {
  for (const Fx& fx : AllEffects())
    for (int f = 0; f < 4; ++f) {
      // Dividing by 3 makes the fourth frame land exactly on t = 1; a different frame count needs
      // this divisor changed to the count less one.
      Image img = fx.draw(f / 3.0f, f);
      out.Add("texture/effect/" + fx.name + "_" + std::to_string(f + 1), img, fx.scale, "effects");
    }
}

}  // namespace pellmoor::artgen
