// The two heroes (and their holiday outfits), the angel and the princess. Drawn with the creature
// builder, which faces left, then mirrored: the hero faces right, toward the monsters.
#include "Art.h"
#include "Creatures.h"

namespace pellmoor::artgen {

namespace {

Humanoid Knight(bool lunar) {
  Humanoid h;
  h.skin = R(Hue::Skin);
  h.metal = lunar ? R(Hue::Gold) : Tint(R(Hue::Sky), 0, 0.45f, -0.02f);
  h.cloth = h.metal;
  h.skin = h.metal;  // armoured arms; the helmet hides the face
  h.legs = lunar ? R(Hue::Crimson) : R(Hue::Navy);
  h.hair = lunar ? R(Hue::Red) : R(Hue::Blue);  // the cape
  h.gem = R(Hue::Cyan);
  h.head = HeadKind::Helmet;
  h.plume = true;
  h.cape = true;
  h.eye = Hex(0xfff0c0);
  h.torsoRx = 4.4f;
  h.legR = 1.5f;
  h.armR = 1.3f;
  return h;
}

Humanoid Sorceress(bool lunar) {
  Humanoid h;
  h.skin = R(Hue::Skin);
  h.cloth = lunar ? R(Hue::Red) : R(Hue::Violet);
  h.legs = h.cloth;
  h.hair = lunar ? R(Hue::Charcoal) : R(Hue::Gold);  // long hair flowing behind
  h.gem = lunar ? R(Hue::Gold) : R(Hue::Cyan);
  h.metal = R(Hue::Gold);
  h.robe = true;
  h.hat = true;
  h.cape = true;
  h.eye = Hex(0x3a2a6a);
  h.torsoRx = 3.6f;
  return h;
}

Image Draw(const Humanoid& h, int f, void (*extra)(const Pen&, int, bool), bool lunar) {
  Image img(32, 32);
  Pen p{img, 1};
  DrawHumanoid(p, h, f);
  if (extra) extra(p, f, lunar);
  Outline(img, kInk);
  return FlipH(img);
}

void KnightExtra(const Pen& p, int f, bool lunar) {
  Pen u = p;
  u.dy += f ? -1.0f : 0.0f;
  // chest emblem
  u.D(15, 17, lunar ? R(Hue::Red)[3] : R(Hue::Gold)[3]);
  if (lunar) {
    // a festive knot on the belt and gold trim on the cape
    u.D(17, 21, R(Hue::Gold)[4]);
    u.D(17, 22, R(Hue::Red)[3]);
    u.D(20, 26, R(Hue::Gold)[3]);
  }
}

void SorceressExtra(const Pen& p, int f, bool lunar) {
  Pen u = p;
  u.dy += f ? -1.0f : 0.0f;
  // a collar gem and a sash
  u.D(15, 15, lunar ? R(Hue::Gold)[4] : R(Hue::Cyan)[4]);
  u.L(13, 21, 19, 21, lunar ? R(Hue::Gold)[3] : R(Hue::Indigo)[2]);
  if (lunar) {
    u.D(13, 25, R(Hue::Gold)[3]);
    u.D(17, 27, R(Hue::Gold)[3]);
    u.D(20, 24, R(Hue::Gold)[3]);
  }
}

Image Angel(int f) {
  Image img(32, 32);
  Pen p{img, 1};
  p.dy = f ? -1.0f : 0.0f;
  const Ramp& wing = R(Hue::White);
  float wy = f ? 5 : 0;
  p.P({{17, 12}, {22, 3 + wy}, {29, 4 + wy}, {27, 9 + wy * 0.6f}, {29, 12 + wy * 0.4f}, {24, 15}, {19, 17}},
      wing);
  p.L(18, 12, 27, 7 + wy * 0.7f, wing[1]);
  Humanoid h;
  h.hipY = 23, h.shoulderY = 14, h.headY = 9, h.headR = 4;
  h.skin = R(Hue::Skin);
  h.cloth = R(Hue::White);
  h.legs = h.cloth;
  h.hair = R(Hue::Gold);
  h.gem = R(Hue::Sky);
  h.robe = true;
  h.eye = Hex(0x2a3a8a);
  Pen body = p;
  DrawHumanoid(body, h, 0);
  // the halo
  Ring(img, 15.5f, 3.0f + p.dy, 2.2f, 3.3f, R(Hue::Gold)[3]);
  p.P({{15, 13}, {11, 5 + wy}, {6, 7 + wy}, {8, 11 + wy * 0.5f}, {12, 16}}, Tint(wing, 0, 1, -0.04f));
  Outline(img, kInk);
  // the robe ends in a wisp instead of feet: she flies
  return FlipH(img);
}

Image Princess(int f) {
  Humanoid h;
  h.skin = R(Hue::Skin);
  h.cloth = R(Hue::Pink);
  h.legs = h.cloth;
  h.hair = R(Hue::Gold);
  h.gem = R(Hue::Red);
  h.robe = true;
  h.crown = true;
  h.cape = true;
  h.eye = Hex(0x2a3a8a);
  h.torsoRx = 3.4f;
  Image img(32, 32);
  Pen p{img, 1};
  DrawHumanoid(p, h, f);
  Pen u = p;
  u.dy += f ? -1.0f : 0.0f;
  u.L(11, 26, 21, 26, R(Hue::White)[3]);  // lace hem
  u.D(15, 16, R(Hue::Red)[3]);
  Outline(img, kInk);
  return FlipH(img);
}

}  // namespace

Image HeroPicture(bool knight) {
  return knight ? Draw(Knight(false), 0, KnightExtra, false)
                : Draw(Sorceress(false), 0, SorceressExtra, false);
}
Image PrincessPicture() { return Princess(0); }

void MakeHeroes(Output& out) {
  for (int lunar = 0; lunar < 2; ++lunar) {
    std::string pre = lunar ? "texture/character/Lunar_" : "texture/character/";
    for (int f = 0; f < 2; ++f) {
      out.Add(pre + "Knight M_" + std::to_string(f + 1), Draw(Knight(lunar), f, KnightExtra, lunar),
              kWorldScale, "characters");
    }
    for (int f = 0; f < 2; ++f) {
      out.Add(pre + "Sorcerer_" + std::to_string(f + 1), Draw(Sorceress(lunar), f, SorceressExtra, lunar),
              kWorldScale, "characters");
    }
  }
  for (int f = 0; f < 2; ++f) {
    out.Add("texture/character/Angel_" + std::to_string(f + 1), Angel(f), kWorldScale, "characters");
    out.Add("texture/character/Princess_" + std::to_string(f + 1), Princess(f), kWorldScale, "characters");
  }
}

}  // namespace pellmoor::artgen
