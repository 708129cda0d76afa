// Things in the world besides creatures: the ground strips, breakable decorations, chests, coins, the
// bonfire, special items, foods and the two skill button pictures.
#include <algorithm>
#include <cctype>
#include <string>

#include "Art.h"
#include "Noise.h"
#include "Pen.h"

namespace pellmoor::artgen {

namespace {

// --- ground strips: 324 x 52 art pixels (1296 x 208 on screen), seamless left to right ---
constexpr int kTileW = 324, kTileH = 52;

// Any stage may get any of the ten grounds, so each is a plain road of earth or stone that suits a meadow,
// a snowfield, a desert and the fire realm alike: no grass, snow, sand dunes, water or lava on any of them.
struct Ground {
  Ramp top, soil, stone;
  int kind;  // 0 earth with stones, 1 cobbles, 2 rutted earth, 4 bricks, 5 gravel, 8 flagstones
};

Image Tile(const Ground& g, uint64_t seed) {
  Image img(kTileW, kTileH);
  const int W = kTileW;
  for (int y = 0; y < kTileH; ++y)
    for (int x = 0; x < W; ++x) {
      float n = WrapFbm(float(x), float(y), W, 12, seed);
      float d = Bayer(x, y);
      int band = n + (d - 0.5f) * 0.18f > 0.55f ? 2 : n + (d - 0.5f) * 0.18f > 0.38f ? 1 : 0;
      Rgba c = g.soil[1 + band];
      if (y > kTileH * 0.6f) c = g.soil[band];  // deeper is darker
      img.Set(x, y, c);
    }
  auto stones = [&](int count, float rmin, float rmax, const Ramp& r, float y0, float y1) {
    Rng rng(seed + 7);
    for (int i = 0; i < count; ++i) {
      float x = rng.Real(0, float(W)), y = rng.Real(y0, y1), rx = rng.Real(rmin, rmax),
            ry = rx * rng.Real(0.5f, 0.8f);
      for (int dx : {-W, 0, W}) {
        ShadeEllipse(img, x + dx, y, rx, ry, r);
      }
    }
  };
  switch (g.kind) {
    case 1:    // cobbles: rows of rounded stones
    case 8:    // flagstones: big slabs
    case 4: {  // bricks
      int bw = g.kind == 4 ? 12 : g.kind == 8 ? 27 : 9, bh = g.kind == 4 ? 6 : g.kind == 8 ? 10 : 6;
      for (int row = 0; row * bh < kTileH; ++row) {
        int off = (row % 2) * bw / 2;
        for (int col = -1; col * bw < W + bw; ++col) {
          int x0 = col * bw + off, y0 = row * bh + 4;
          Rng r(seed + uint64_t(row * 1000 + ((col % (W / bw)) + W / bw) % (W / bw)));
          Ramp rr = Tint(g.stone, 0, 1, r.Real(-0.05f, 0.04f));
          Image block(bw - 1, bh - 1);
          ShadeRect(block, 0, 0, float(bw - 1), float(bh - 1), rr, true);
          for (int dx : {-W, 0, W}) Blit(img, block, x0 + dx, y0);
        }
      }
      break;
    }
    case 2:
      stones(26, 0.8f, 1.6f, g.stone, 8, kTileH - 2);
      for (int x = 0; x < W; ++x) {
        int y = 10 + int(2 * std::sin(x * 2 * 3.14159265f * 6 / W));
        img.Set(x, y, g.soil[3]);
      }
      break;
    case 5:
      stones(120, 0.8f, 2.2f, g.stone, 6, kTileH - 1);
      break;
    default:
      stones(36, 1.0f, 2.4f, g.stone, 12, kTileH - 2);
      break;
  }
  // The surface: a wavy top band of trodden earth or worn stone over the soil.
  for (int x = 0; x < W; ++x) {
    img.Set(x, 0, kClear);
    img.Set(x, 1, kClear);
    int depth = 3 + int(WrapNoise(float(x), 0, W, 6, seed + 5) * 4);
    for (int y = 0; y < depth + 2; ++y) {
      Rgba c = y < 1 ? g.top[4] : y < depth - 1 ? g.top[3] : y < depth ? g.top[2] : g.top[1];
      if (y >= depth + 1) c = Mix(g.top[1], g.soil[1], 0.5f);
      img.Set(x, y + 2, c);
    }
    // A pebble now and then on the edge.
    if (WrapNoise(float(x), 3, W, 2, seed + 11) > 0.7f) img.Set(x, 1, g.stone[3]);
  }
  return img;
}

// --- decorations that break: 24 x 24 ---
Image Deco(int type) {
  Image img(24, 24);
  Pen p{img, 1};
  switch (type) {
    case 0: {  // clay pot
      p.E(12, 15, 7.5f, 7.5f, R(Hue::Rust), true);
      p.R(8, 4, 16, 8, R(Hue::Rust), true);
      p.C(7.5f, 4, 16.5f, 4, 1.2f, R(Hue::Rust));
      p.L(6, 14, 18, 14, R(Hue::Tan)[3]);
      p.L(5.5f, 17, 18.5f, 17, R(Hue::Tan)[3]);
      break;
    }
    case 1: {  // barrel
      p.R(5, 3, 19, 22, R(Hue::Brown), true);
      for (int x = 8; x < 18; x += 3) p.L(float(x), 4, float(x), 21, R(Hue::Brown)[1]);
      p.R(4.5f, 6, 19.5f, 8, R(Hue::Gray), true);
      p.R(4.5f, 17, 19.5f, 19, R(Hue::Gray), true);
      break;
    }
    case 2: {  // wooden crate
      p.R(3, 5, 21, 22, R(Hue::Tan), true);
      p.L(4, 6, 20, 21, R(Hue::Brown)[2]);
      p.L(4, 21, 20, 6, R(Hue::Brown)[2]);
      p.R(3, 5, 21, 7, R(Hue::Brown), true);
      p.R(3, 20, 21, 22, R(Hue::Brown), true);
      break;
    }
    case 3: {  // blue vase
      p.E(12, 16, 6, 6.5f, R(Hue::Blue), true);
      p.R(9.5f, 4, 14.5f, 11, R(Hue::Blue), true);
      p.C(8.5f, 4, 15.5f, 4, 1.2f, R(Hue::Blue));
      p.L(7, 16, 17, 16, R(Hue::White)[3]);
      p.D(10, 14, R(Hue::White)[4]);
      p.D(14, 18, R(Hue::White)[4]);
      break;
    }
    default: {  // lantern on a post
      p.R(11, 12, 13, 23, R(Hue::Brown), true);
      p.R(7, 4, 17, 14, R(Hue::Charcoal), true);
      p.RF(9, 6, 15, 12, R(Hue::Yellow)[3]);
      p.RF(11, 7, 13, 11, R(Hue::Yellow)[4]);
      p.P({{6, 4.5f}, {12, 0.5f}, {18, 4.5f}}, R(Hue::Charcoal), true);
      break;
    }
  }
  Outline(img, kInk);
  return img;
}

Image Chest(bool open) {
  Image img(24, 22);
  Pen p{img, 1};
  const Ramp& wood = R(Hue::Brown);
  const Ramp& gold = R(Hue::Gold);
  p.R(2, 10, 22, 21, wood, true);
  p.R(2, 10, 22, 12, gold, true);
  p.R(2, 19, 22, 21, gold, true);
  p.R(5, 10, 7, 21, gold);
  p.R(17, 10, 19, 21, gold);
  if (open) {
    p.RF(3, 6, 21, 10, Hex(0x2a1a18));
    p.P({{2, 7}, {4, 1}, {20, 1}, {22, 7}}, wood, true);
    p.R(2, 5.5f, 22, 7, gold, true);
    // glinting treasure
    for (int i = 0; i < 6; ++i) p.E(5.0f + i * 2.8f, 9.5f - (i % 2), 1.6f, 1.4f, gold);
    p.D(9, 8, kWhite);
    p.D(15, 8.5f, R(Hue::Red)[4]);
  } else {
    p.P({{2, 10}, {3, 4}, {21, 4}, {22, 10}}, wood, true);
    p.R(2, 4, 22, 6, gold, true);
    p.R(10, 9, 14, 14, gold, true);
    p.D(12, 11.5f, kInk);
  }
  Outline(img, kInk);
  return img;
}

// --- coins: one look per power of ten, every one of them gold at a glance ---
// 1 and 10: a small and a larger coin; 100: a coin with a ruby; 1,000 and 10,000: stacks of two and three;
// 100,000 and up: gold set with a sapphire, an amethyst and a ruby. A dark amber rim instead of the ink
// outline keeps the small ones bright.
Image Coin(int e) {
  Image img(12, 12);
  Pen p{img, 1};
  const Ramp& gold = R(Hue::Gold);
  const Rgba rim = Mix(R(Hue::Amber)[0], kInk, 0.35f);
  auto coin = [&](float cx, float cy, float r) {
    p.E(cx, cy, r, r, gold, true);
    if (r >= 3.5f) p.E(cx, cy, r - 1.3f, r - 1.3f, Tint(gold, 0, 1, -0.06f));
    p.D(cx - r * 0.45f, cy - r * 0.45f, R(Hue::White)[4]);  // the glint
  };
  if (e == 3 || e == 4) {  // stacks seen from the side
    const int n = e == 3 ? 2 : 3;
    for (int i = n - 1; i >= 0; --i) {
      p.E(6, 8.5f - i * 2.0f, 4.9f, 2.2f, gold, true);
      p.L(1.5f, 8.5f - i * 2.0f, 10.5f, 8.5f - i * 2.0f, gold[1]);
    }
    p.EF(6, 8.5f - (n - 1) * 2.0f - 0.3f, 3.2f, 1.0f, gold[4]);
    p.D(3.5f, 8.0f - (n - 1) * 2.0f, R(Hue::White)[4]);
  } else if (e >= 5) {  // gold set with a jewel
    static constexpr Hue kJewel[4] = {Hue::Yellow, Hue::Sky, Hue::Violet, Hue::Red};
    coin(6, 6, 5.3f);
    p.P({{3.4f, 6}, {6, 2.8f}, {8.6f, 6}, {6, 9.2f}}, R(kJewel[std::min(e - 5, 3)]), true);
    p.D(5.2f, 5.0f, kWhite);
  } else {
    coin(6, 6, e == 0 ? 3.6f : 4.6f);
    if (e >= 1) p.L(6, 3.6f, 6, 8.4f, gold[4]);  // the mark of the larger coins
    if (e == 2) p.EF(6, 6, 1.4f, 1.4f, R(Hue::Red)[3]);
  }
  Outline(img, rim);
  return img;
}

Image Bonfire(int f) {
  Image img(32, 32);
  Pen p{img, 1};
  const Ramp& log = R(Hue::Brown);
  for (int i = 0; i < 6; ++i) p.E(8 + i * 3.2f, 28.5f, 1.8f, 1.5f, R(Hue::Gray), true);
  p.C(6, 27, 24, 23, 1.6f, log, true);
  p.C(8, 23, 26, 27, 1.6f, log, true);
  float t = f ? 1.5f : -1.5f;
  Image flame(32, 32);
  Pen q{flame, 1};
  q.PF({{16, 26},
        {8.5f, 22},
        {9 + t, 15},
        {11.5f, 17},
        {13 - t, 8},
        {16, 13},
        {18 + t, 4},
        {20, 12},
        {22.5f - t, 10},
        {23.5f, 20}},
       R(Hue::Orange)[3]);
  q.PF({{16, 26}, {11.5f, 22}, {12, 17}, {14, 19}, {16 + t, 11}, {18, 18}, {19.5f, 15}, {20.5f, 22}},
       R(Hue::Yellow)[3]);
  q.PF({{16, 26}, {14, 23}, {15.5f, 18}, {17, 21}, {18, 23}}, R(Hue::White)[4]);
  Blit(img, Glow(flame, WithAlpha(R(Hue::Orange)[4], 110), 2), 0, 0);
  Blit(img, flame, 0, 0);
  Outline(img, kInk);
  if (f)
    img.Set(22, 5, R(Hue::Yellow)[4]);
  else
    img.Set(10, 7, R(Hue::Yellow)[4]);
  return img;
}

// --- special items: the fifth character of the name is the kind (1..6) ---
Image Special(int kind) {
  Image img(16, 16);
  Pen p{img, 1};
  switch (kind) {
    case 1:  // power mushroom
      p.E(8, 7, 6.5f, 5, R(Hue::Orange), true);
      p.RF(1, 7.5f, 15, 13, kClear);
      p.E(8, 11, 2.8f, 3.5f, R(Hue::Bone), true);
      p.EF(5.5f, 4.5f, 1.2f, 1, R(Hue::White)[4]);
      p.EF(10, 3.5f, 1.5f, 1, R(Hue::White)[4]);
      break;
    case 2:  // meteor scroll
      p.R(3, 3, 13, 13, R(Hue::Bone), true);
      p.C(2.5f, 3, 13.5f, 3, 1.3f, R(Hue::Tan));
      p.C(2.5f, 13, 13.5f, 13, 1.3f, R(Hue::Tan));
      p.E(9, 7, 2, 2, R(Hue::Orange));
      p.L(5, 11, 8, 8, R(Hue::Red)[2]);
      break;
    case 3:  // swift shoes
      p.P({{4, 2}, {9, 2}, {9, 9}, {14, 11}, {14, 14}, {3, 14}, {4, 9}}, R(Hue::Red), true);
      p.P({{9, 4}, {14, 1}, {15, 4}, {11, 6}}, R(Hue::White), true);
      break;
    case 4:  // speed sword
      p.C(4, 12, 13, 3, 1.0f, R(Hue::Sky), true);
      p.C(2.5f, 10, 6.5f, 14, 0.8f, R(Hue::Gold));
      p.D(13, 2.5f, kWhite);
      p.L(1, 4, 5, 4, R(Hue::Yellow)[4]);
      break;
    case 5:  // full recovery potion
      p.E(8, 10, 5, 5, R(Hue::Magenta), true);
      p.R(6, 2, 10, 6, R(Hue::White), true);
      p.R(5.5f, 1, 10.5f, 2.5f, R(Hue::Brown));
      p.D(6, 8, kWhite);
      break;
    default:  // bombs
      p.E(7.5f, 10, 5, 5, R(Hue::Charcoal), true);
      p.R(6, 3.5f, 9, 6, R(Hue::Gray));
      p.C(9, 4, 12, 1.5f, 0.5f, R(Hue::Tan));
      p.D(12.5f, 1, R(Hue::Yellow)[4]);
      p.D(5.5f, 8, R(Hue::Gray)[4]);
      break;
  }
  Outline(img, kInk);
  return img;
}

Image Food(const std::string& name) {
  std::string n;
  for (char c : name) n += char(std::tolower(static_cast<unsigned char>(c)));
  auto has = [&](const char* w) { return n.find(w) != std::string::npos; };
  Image img(16, 16);
  Pen p{img, 1};
  if (has("apple") || has("fruit")) {
    p.E(8, 9.5f, 5.5f, 5, R(Hue::Red), true);
    p.C(8, 4.5f, 9, 2, 0.5f, R(Hue::Brown));
    p.P({{9, 3}, {13, 1.5f}, {11.5f, 4.5f}}, R(Hue::Green));
  } else if (has("bread")) {
    p.E(8, 9, 6.5f, 4.5f, R(Hue::Amber), true);
    for (int i = 0; i < 3; ++i) p.L(5 + i * 3, 7, 6 + i * 3, 10, R(Hue::Amber)[4]);
  } else if (has("meat")) {
    p.C(3, 12, 6, 9, 1, R(Hue::Bone));
    p.E(10, 7, 5, 4.5f, R(Hue::Rust), true);
    p.EF(9, 6, 2, 1.5f, R(Hue::Red)[3]);
  } else if (has("cheese")) {
    p.P({{2, 12}, {14, 8}, {14, 13}, {2, 14}}, R(Hue::Yellow), true);
    p.D(9, 11, R(Hue::Amber)[1]);
    p.D(5, 12.5f, R(Hue::Amber)[1]);
  } else if (has("fish")) {
    p.E(7, 8, 5, 3, R(Hue::Sky), true);
    p.P({{11, 8}, {15, 4.5f}, {15, 11.5f}}, R(Hue::Sky), true);
    p.D(4, 7, kInk);
  } else if (has("cake") || has("pie")) {
    p.R(3, 7, 13, 14, R(Hue::Bone), true);
    p.R(3, 6, 13, 8, R(Hue::Pink), true);
    p.E(8, 4.5f, 1.5f, 1.5f, R(Hue::Red));
  } else {
    Rng r(name, 9);
    static constexpr Hue kHues[] = {Hue::Orange, Hue::Lime, Hue::Violet, Hue::Yellow, Hue::Pink};
    p.E(8, 9, 5.5f, 5, R(kHues[r.Int(0, 4)]), true);
    p.C(8, 4, 8, 2, 0.5f, R(Hue::Brown));
  }
  Outline(img, kInk);
  return img;
}

Image SkillButton(bool fire) {
  Image img(24, 24);
  Pen p{img, 1};
  p.E(12, 12, 11, 11, fire ? R(Hue::Crimson) : R(Hue::Navy), true);
  p.E(12, 12, 9, 9, fire ? Tint(R(Hue::Red), 0, 0.8f, -0.15f) : Tint(R(Hue::Blue), 0, 0.8f, -0.12f));
  if (fire) {
    p.PF({{12, 20}, {6, 15}, {7, 9}, {9.5f, 11}, {10.5f, 5}, {13, 9}, {15, 3}, {16.5f, 10}, {18, 14}},
         R(Hue::Orange)[3]);
    p.PF({{12, 19}, {9, 15}, {10, 11}, {12, 13}, {13.5f, 8}, {15, 13}, {15.5f, 16}}, R(Hue::Yellow)[3]);
    p.E(12, 16, 2, 2, R(Hue::White));
  } else {
    p.C(7, 17, 16, 6, 1.1f, R(Hue::White), true);
    p.C(6, 14, 10, 18, 0.8f, R(Hue::Gold));
    // the lightning the skill calls
    p.PF({{15, 3}, {19, 3}, {16.5f, 8}, {19.5f, 8}, {13, 17}, {15, 10}, {12.5f, 10}}, R(Hue::Yellow)[4]);
  }
  Outline(img, kInk);
  return img;
}

}  // namespace

void MakeWorld(Output& out, const Tables& tables) {
  const Ramp earth = Tint(R(Hue::Brown), 0, 0.6f, 0), dark = Tint(R(Hue::Brown), 0, 0.5f, -0.08f);
  const Ramp stone = Tint(R(Hue::Gray), 0, 0.5f, 0), worn = Tint(R(Hue::Mud), 0, 0.8f, 0.06f);
  const Ground grounds[10] = {
      {worn, earth, stone, 0},                                            // packed earth with stones
      {stone, R(Hue::Mud), R(Hue::Slate), 1},                             // cobbled road
      {Tint(R(Hue::Tan), 0, 0.6f, 0), R(Hue::Mud), stone, 5},             // gravel path
      {R(Hue::Slate), R(Hue::Charcoal), stone, 8},                        // flagstones
      {earth, dark, Tint(R(Hue::Tan), 0, 0.6f, 0), 0},                    // dark earth with pale pebbles
      {stone, R(Hue::Charcoal), Tint(R(Hue::Gray), 0, 0.4f, -0.04f), 4},  // grey stone blocks
      {worn, R(Hue::Mud), R(Hue::Slate), 5},                              // gravel over mud
      {Tint(R(Hue::Tan), 0, 0.5f, -0.04f), earth, stone, 2},              // rutted cart track
      {R(Hue::Slate), R(Hue::Charcoal), R(Hue::Slate), 1},                // dark cobbles
      {stone, earth, R(Hue::Gray), 8},                                    // flagstones on earth
  };
  for (int i = 0; i < 10; ++i)
    out.Add("ui/tile" + std::to_string(i + 1), Tile(grounds[i], Hash("tile", uint64_t(i))), kWorldScale,
            "tiles");
  for (int i = 0; i < 5; ++i)
    out.Add("texture/deco/deco_" + std::to_string(i + 1), Deco(i), kWorldScale, "world");
  out.Add("texture/chest/chest_1", Chest(false), kWorldScale, "world");
  out.Add("texture/chest/chest_2", Chest(true), kWorldScale, "world");
  for (int e = 0; e < 9; ++e) out.Add("ui/coin_" + std::to_string(e + 1), Coin(e), kWorldScale, "world");
  out.Add("texture/bonfire/bonfire_1", Bonfire(0), kWorldScale, "world");
  out.Add("texture/bonfire/bonfire_2", Bonfire(1), kWorldScale, "world");
  static constexpr const char* kSpecial[6] = {"item1_mushroom", "item2_scroll", "item3_shoes",
                                              "item4_sword",    "item5_potion", "item6_bomb"};
  for (int k = 0; k < 6; ++k)
    out.Add(std::string("texture/special/") + kSpecial[k], Special(k + 1), kWorldScale, "world");
  for (const auto& f : tables.foods)
    if (!out.Has("texture/food/" + f.name))
      out.Add("texture/food/" + f.name, Food(f.name), kWorldScale, "world");
  out.Add("texture/sk_sword", SkillButton(false), kUiScale, "world");
  out.Add("texture/sk_fire", SkillButton(true), kUiScale, "world");
}

}  // namespace pellmoor::artgen
