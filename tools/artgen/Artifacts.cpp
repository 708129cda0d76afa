// The twenty artifacts, each drawn after its name: rings, stones, books, necklaces, mushrooms, an eye,
// skull charms, a marble, a jewel, a feather, a candlestick and a lamp.
#include "Art.h"
#include "Pen.h"

namespace pellmoor::artgen {

namespace {

// The band comes first, then its middle is cleared, then the top piece is set over the upper edge.
// gem colours only the plain setting; the skull uses bone and ink.
void Ring(const Pen& p, const Ramp& band, const Ramp& gem, bool skull) {
  p.E(12, 15, 7.5f, 6.5f, band, true);
  // Has to follow the band and come before the top piece: kClear reaches from y 11.7 to 19.3, so
  // it would cut into the stone, which goes down to y 12.
  p.EF(12, 15.5f, 4.8f, 3.8f, kClear);
  if (skull) {
    p.E(12, 7.5f, 4.2f, 3.8f, R(Hue::Bone), true);
    p.RF(9.5f, 7, 11, 8.5f, kInk);
    p.RF(13, 7, 14.5f, 8.5f, kInk);
    p.D(11, 10, kInk);
    p.D(13, 10, kInk);
  } else {
    p.P({{8, 8}, {12, 3}, {16, 8}, {12, 12}}, gem, true);
    p.L(10, 8, 12, 5, gem[4]);
  }
}

// pendant picks the shape: 0 is a four-cornered gem, 1 a round one in a rim of the chain's colour,
// any other value a five-cornered shield.
void Necklace(const Pen& p, const Ramp& chain, const Ramp& gem, int pendant) {
  for (int i = 0; i <= 10; ++i) {
    float t = i / 10.0f;
    // The chain hangs as a parabola, with y growing downwards. At i = 0 and 10 it is at (4, 4) and
    // (20, 4); at i = 5, t is 0.5 and the point is (12, 13), its lowest, where the pendants hang.
    // Moving the curve means moving them too.
    float x = 4 + t * 16, y = 4 + 9 * (1 - (2 * t - 1) * (2 * t - 1));
    // Odd and even steps take different shades, so the chain reads as links.
    p.D(x, y, chain[(i & 1) ? 3 : 2]);
  }
  if (pendant == 0) {
    p.P({{12, 13}, {16, 17}, {12, 22}, {8, 17}}, gem, true);
  } else if (pendant == 1) {
    p.E(12, 17.5f, 3.8f, 3.8f, chain, true);
    p.E(12, 17.5f, 2.2f, 2.2f, gem);
  } else {
    p.P({{8, 13}, {16, 13}, {16, 17}, {12, 22}, {8, 17}}, gem, true);
    p.L(12, 14, 12, 20, gem[4]);
  }
  // One glint serves all three pendants because (11, 16) lies inside each shape. It must stay last
  // or the gem covers it.
  p.D(11, 16, kWhite);
}

void Book(const Pen& p, const Ramp& cover, const Ramp& sign) {
  p.R(5, 3, 20, 21, cover, true);
  p.R(18, 4, 21, 21, R(Hue::Bone));
  p.L(6, 3, 6, 20, cover[1]);
  p.E(12.5f, 12, 3.5f, 3.5f, sign, true);
  p.D(12.5f, 12, kWhite);
  // The clasps span x 5 to 20 and so cross the page edge, which starts at 18; they have to come
  // after it. The sign, y 8.5 to 15.5, fits between them.
  p.RF(5, 7, 20, 8, R(Hue::Gold)[3]);
  p.RF(5, 17, 20, 18, R(Hue::Gold)[3]);
}

void Mushroom(const Pen& p, const Ramp& cap) {
  p.E(12, 11, 9.5f, 7.5f, cap, true);
  // Cuts the round cap, y 3.5 to 18.5, down to a dome. The stalk has to come later, since it lies
  // mostly inside the cleared area.
  p.RF(1, 11.5f, 23, 20, kClear);
  // Starts at y 11, half a unit above the cut, so no gap opens between dome and underside.
  p.PF({{3, 11}, {21, 11}, {19, 13.5f}, {5, 13.5f}}, cap[1]);
  p.E(12, 17, 3.6f, 5, R(Hue::Bone), true);
  p.EF(8, 7.5f, 1.6f, 1.3f, R(Hue::White)[3]);
  p.EF(14, 5.5f, 2, 1.5f, R(Hue::White)[3]);
  p.EF(17.5f, 9, 1.3f, 1, R(Hue::White)[3]);
  p.D(10.5f, 16.5f, kInk);
  p.D(13, 16.5f, kInk);
}

void Skull(const Pen& p, bool charm) {
  // Goes first so that the skull, whose top is at y 4.5, covers the lower end of the hanger.
  if (charm) p.C(12, 2, 12, 7, 0.5f, R(Hue::Gold));
  p.E(12, 11, 7, 6.5f, R(Hue::Bone), true);
  p.R(8, 15, 16, 20, R(Hue::Bone), true);
  p.EF(9, 11.5f, 1.8f, 2, Hex(0x2a1a30));
  p.EF(15, 11.5f, 1.8f, 2, Hex(0x2a1a30));
  p.D(9, 11.5f, R(Hue::Red)[4]);
  p.D(15, 11.5f, R(Hue::Red)[4]);
  p.D(12, 15, kInk);
  // Four tooth lines, at x = 9, 11, 13 and 15, within the jaw's 8 to 16.
  for (int x = 9; x <= 15; x += 2) p.L(float(x), 17, float(x), 19, R(Hue::Bone)[1]);
  if (charm) {
    p.C(5, 20, 8, 17, 0.7f, R(Hue::Violet));
    p.C(19, 20, 16, 17, 0.7f, R(Hue::Violet));
  }
}

void Orb(const Pen& p, const Ramp& glass) {
  p.E(12, 11, 8, 8, glass, true);
  p.E(9.5f, 8, 2.5f, 2, Tint(glass, 0, 0.3f, 0.3f));
  p.D(9, 7.5f, kWhite);
  p.R(7, 18, 17, 21, R(Hue::Gold), true);
}

void Heart(const Pen& p, const Ramp& c) {
  p.PF({{12, 21}, {3, 11}, {3.5f, 6}, {7.5f, 3.5f}, {12, 7}, {16.5f, 3.5f}, {20.5f, 6}, {21, 11}}, c[2]);
  // Repeats the eight points of the call before it; change both lists together. The notch at (12,
  // 7) makes the outline concave.
  p.P({{12, 21}, {3, 11}, {3.5f, 6}, {7.5f, 3.5f}, {12, 7}, {16.5f, 3.5f}, {20.5f, 6}, {21, 11}}, c, true);
  p.P({{6, 7}, {8, 5.5f}, {9.5f, 7}, {7, 10}}, Tint(c, 0, 0.4f, 0.25f));
  p.L(12, 9, 10, 14, c[1]);
  p.L(12, 9, 15, 13, c[1]);
}

// Built from the outside in, gold, white, teal, then pupil and glint, so each layer leaves a rim
// of the one beneath.
void Eye(const Pen& p) {
  p.P({{2, 12}, {8, 6}, {16, 6}, {22, 12}, {16, 18}, {8, 18}}, R(Hue::Gold), true);
  p.E(12, 12, 5.5f, 5, R(Hue::White));
  p.E(12, 12, 3.5f, 3.5f, R(Hue::Teal));
  p.RF(11, 9.5f, 13, 14.5f, kInk);
  p.D(13.5f, 10, kWhite);
  p.D(12, 3, R(Hue::Gold)[4]);
  p.D(12, 21, R(Hue::Gold)[4]);
}

void Jewel(const Pen& p, const Ramp& c) {
  p.P({{6, 8}, {9, 4}, {15, 4}, {18, 8}, {12, 20}}, c, true);
  // The facet lines start from the corners of the outline above, so they must move with it.
  p.L(6, 8, 18, 8, c[3]);
  p.L(9, 4, 10, 8, c[4]);
  p.L(15, 4, 14, 8, c[1]);
  p.L(10, 8, 12, 19, c[3]);
  p.R(3, 8, 5, 12, R(Hue::Gold));
  p.R(19, 8, 21, 12, R(Hue::Gold));
}

void Feather(const Pen& p) {
  p.P({{5, 21}, {7, 14}, {12, 7}, {19, 2}, {18, 8}, {14, 14}, {8, 19}}, R(Hue::Amber), true);
  p.P({{12, 12}, {19, 2}, {16, 11}}, R(Hue::White));
  p.L(5, 21, 18, 4, R(Hue::Brown)[1]);
  // The barbs climb along the shaft, 2.5 across and 3 up each time: the first starts at (9, 16),
  // the last at (16.5, 7).
  for (int i = 0; i < 4; ++i) p.L(9 + i * 2.5f, 16 - i * 3, 7 + i * 2.5f, 13 - i * 3, R(Hue::Amber)[1]);
}

void Candle(const Pen& p) {
  p.R(10, 8, 14, 16, R(Hue::White), true);
  p.PF({{12, 2}, {13.5f, 5}, {12, 7}, {10.5f, 5}}, R(Hue::Yellow)[3]);
  p.D(12, 5, R(Hue::White)[4]);
  p.R(5, 16, 19, 18, R(Hue::Gold), true);
  p.R(11, 18, 13, 21, R(Hue::Gold));
  p.R(7, 20.5f, 17, 22.5f, R(Hue::Gold), true);
  p.C(5, 16, 4, 12, 0.6f, R(Hue::Gold));
  p.C(19, 16, 20, 12, 0.6f, R(Hue::Gold));
  p.D(4, 11, R(Hue::Lime)[3]);  // a lucky clover leaf
}

void Lamp(const Pen& p) {
  p.E(12, 15, 7, 4.5f, R(Hue::Gold), true);
  p.P({{17, 13}, {23, 10}, {22, 12}, {18, 16}}, R(Hue::Gold), true);
  p.C(5, 14, 2.5f, 17, 0.8f, R(Hue::Gold));
  p.R(9, 9, 15, 11, R(Hue::Gold), true);
  p.E(12, 8, 1.5f, 1.2f, R(Hue::Gold));
  p.R(9, 19, 15, 21, R(Hue::Amber), true);
  // the genie's smoke
  p.EF(22, 7, 1.6f, 1.4f, WithAlpha(R(Hue::Violet)[3], 220));
  p.EF(20, 4, 2.1f, 1.8f, WithAlpha(R(Hue::Violet)[3], 200));
  p.EF(16, 2.5f, 1.4f, 1.2f, WithAlpha(R(Hue::Violet)[4], 200));
}

}  // namespace

// n chooses both the drawing and the resource name, so reordering the cases would put pictures
// under the wrong artifact numbers.
void MakeArtifacts(Output& out) {
  for (int n = 1; n <= 20; ++n) {
    // A fresh image for each artifact, so nothing carries over from the one before.
    Image img(24, 24);
    Pen p{img, 1};
    switch (n) {
      case 1:
        Ring(p, R(Hue::Gray), R(Hue::Red), true);
        break;  // SkullRing
      case 2:
        Heart(p, R(Hue::Red));
        break;  // HeartStone
      case 3:
        Ring(p, R(Hue::Gold), R(Hue::Orange), false);
        break;  // RingStrength
      case 4:
        Book(p, R(Hue::Blue), R(Hue::Cyan));
        break;  // MagicBook
      case 5:
        Necklace(p, R(Hue::Gold), R(Hue::Slate), 2);
        break;  // NecklaceDefence
      case 6:
        Mushroom(p, R(Hue::Red));
        break;  // MushroomLife
      case 7:
        Eye(p);
        break;  // EyeTreaure
      case 8:
        Skull(p, true);
        break;  // SkullAccessory
      case 9:
        Orb(p, R(Hue::Sky));
        break;  // ManaMarble
      case 10:
        Mushroom(p, R(Hue::Blue));
        break;  // MushroomMana
      case 11:
        Necklace(p, R(Hue::Gold), R(Hue::Blue), 0);
        break;  // NecklaceMana
      case 12:
        Necklace(p, R(Hue::Gold), R(Hue::Lime), 1);
        break;  // NecklaceTreasure
      case 13:
        Jewel(p, R(Hue::Cyan));
        break;  // JewelProtectection
      case 14:
        Book(p, R(Hue::Forest), R(Hue::Lime));
        break;  // SpellBookRecluse
      case 15:
        Book(p, R(Hue::Crimson), R(Hue::Orange));
        break;  // SpellBookDestroyer
      case 16:
        Ring(p, R(Hue::Gold), R(Hue::Red), false);
        break;  // RingHealth
      case 17:
        Ring(p, R(Hue::White), R(Hue::Blue), false);
        break;  // RingMana
      case 18:
        Feather(p);
        break;  // FeatherGriffon
      case 19:
        Candle(p);
        break;  // CandlestickLuck
      // Reached only by n = 20 with the present loop; a higher bound without new cases would
      // repeat the lamp.
      default:
        Lamp(p);
        break;  // LampMagic
    }
    // Runs after the whole drawing, so the cleared parts, such as a ring's hole, are already in
    // place when the outline is made.
    Outline(img, kInk);
    // At kWorldScale 4 the 24 x 24 art pixels become 96 x 96 on screen.
    out.Add("texture/artifact/" + std::to_string(n), img, kWorldScale, "artifacts");
  }
}

}  // namespace pellmoor::artgen
