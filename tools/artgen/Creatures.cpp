/*
 * Paints monsters of three builds, two-legged figures, four-legged beasts and a dragon, as layered
 * shapes facing left on a grid about 32 units wide. A description record picks colours and
 * features, and f picks one of two poses. The work is ordered from back to front, so moving a
 * statement changes what covers what. The body goes through u, a copy of the pen shifted
 * vertically for the pose, while feet go through the unshifted p and stay on the ground. The
 * two-legged figure leaves its head and weapon to helpers that receive the shifted pen.
 */
#include "Creatures.h"

#include <cmath>

namespace pellmoor::artgen {

void EyeLeft(const Pen& p, float x, float y, Rgba glow) {
  p.D(x, y, glow);
  if (p.k > 1) p.F(x, y, kWhite);  // a glint on the larger pictures
}

namespace {

Ramp Darker(const Ramp& r, float amount = 0.07f) { return Tint(r, 0, 1, -amount); }

// hx, hy is the hand. Blades and heads reach up and to the left of it, towards the side the figure
// faces, while shafts start a little to the right and below, so that they pass through the fist.
void DrawWeapon(const Pen& p, Weapon w, float hx, float hy, const Humanoid& h, int f) {
  const Ramp& wood = R(Hue::Brown);
  const Ramp& metal = h.metal;
  switch (w) {
    case Weapon::None:
      break;
    case Weapon::Claws:
      p.D(hx - 1, hy + 1, kWhite);
      p.D(hx - 1.5f, hy, kWhite);
      break;
    case Weapon::Club:
      p.C(hx + 0.5f, hy + 1.5f, hx - 1.5f, hy - 4, 0.8f, wood);
      p.C(hx - 1.5f, hy - 4, hx - 3, hy - 8.5f, 1.8f, wood);
      p.D(hx - 3.5f, hy - 7, R(Hue::Bone)[3]);
      p.D(hx - 1.5f, hy - 8.5f, R(Hue::Bone)[3]);
      break;
    case Weapon::Hammer:
      p.C(hx + 0.5f, hy + 2, hx - 1, hy - 7, 0.6f, wood);
      p.R(hx - 4, hy - 10, hx + 2, hy - 6, metal);
      break;
    case Weapon::Sword:
      p.C(hx - 0.5f, hy - 1, hx - 3.5f, hy - 10.5f, 0.75f, metal);
      p.D(hx - 3.5f, hy - 10.5f, metal[4]);
      p.C(hx - 2, hy - 0.5f, hx + 1.2f, hy - 1.8f, 0.6f, R(Hue::Gold));
      p.C(hx + 0.3f, hy + 0.2f, hx + 0.9f, hy + 1.5f, 0.6f, wood);
      break;
    case Weapon::Dagger:
      p.C(hx - 0.5f, hy - 0.5f, hx - 3.5f, hy - 3.5f, 0.6f, metal);
      p.D(hx - 0.5f, hy - 0.5f, R(Hue::Gold)[2]);
      break;
    case Weapon::Spear:
    case Weapon::Trident:
      p.C(hx + 0.5f, hy + 5, hx - 0.8f, hy - 11, 0.55f, wood);
      if (w == Weapon::Spear) {
        p.P({{hx - 2.3f, hy - 11}, {hx - 0.8f, hy - 15}, {hx + 0.6f, hy - 11}}, metal);
      } else {
        p.C(hx - 2.8f, hy - 11, hx + 1.2f, hy - 11, 0.5f, metal);
        p.C(hx - 2.8f, hy - 11, hx - 2.8f, hy - 14, 0.5f, metal);
        p.C(hx - 0.8f, hy - 11, hx - 0.8f, hy - 15, 0.5f, metal);
        p.C(hx + 1.2f, hy - 11, hx + 1.2f, hy - 14, 0.5f, metal);
      }
      break;
    case Weapon::Axe:
      p.C(hx + 0.5f, hy + 2, hx - 1, hy - 8, 0.55f, wood);
      p.P({{hx - 1, hy - 9}, {hx - 5, hy - 10.5f}, {hx - 5.5f, hy - 6.5f}, {hx - 1, hy - 6}}, metal);
      break;
    case Weapon::Staff:
      p.C(hx + 0.6f, hy + 6, hx - 0.6f, hy - 10, 0.55f, wood);
      p.E(hx - 0.7f, hy - 11.5f, 1.7f, 1.7f, h.gem);
      p.D(hx - 1.2f, hy - 12.2f, kWhite);
      if (f)
        p.D(hx - 3, hy - 13, h.gem[4]);
      else
        p.D(hx + 1.5f, hy - 14, h.gem[4]);
      break;
    case Weapon::Bow: {
      // The bow is a parabola of ten short pieces: x is hx - 2.5 at the middle and, with 25 * 0.09
      // = 2.25 added, hx - 0.25 at the tips, where the string at hx - 0.3 meets it. The test i < 5
      // drops the piece that would run past the lower tip.
      for (int i = -5; i <= 5; ++i) {
        float y0 = hy + i, y1 = hy + i + 1;
        float x0 = hx - 2.5f + std::fabs(float(i)) * std::fabs(float(i)) * 0.09f;
        float x1 = hx - 2.5f + std::fabs(float(i + 1)) * std::fabs(float(i + 1)) * 0.09f;
        if (i < 5) p.C(x0, y0, x1, y1, 0.5f, wood);
      }
      p.L(hx - 0.3f, hy - 5, hx - 0.3f, hy + 5, R(Hue::Bone)[3]);
      break;
    }
    case Weapon::Scythe:
      p.C(hx + 1.5f, hy + 7, hx - 0.5f, hy - 12, 0.6f, wood);
      p.P({{hx - 0.5f, hy - 12.5f},
           {hx - 6, hy - 12},
           {hx - 9.5f, hy - 8},
           {hx - 5.5f, hy - 10.2f},
           {hx - 0.5f, hy - 10.5f}},
          metal);
      break;
  }
}

// Draws a head centred on hx, hy and sized by headR: first the shape, then the eyes, then the
// add-ons. Horns, crown, hat and beard are separate tests, so they can be combined, and a later
// one covers an earlier one where they meet.
void DrawHead(const Pen& u, const Humanoid& h, float hx, float hy, int f) {
  const float r = h.headR;
  const bool rim = u.k > 1;
  const Ramp& bone = R(Hue::Bone);
  const Rgba hollow = Hex(0x1b1326);
  switch (h.head) {
    // These four share the ball. Furry, Goblin and Orc add their own features; hair falls to Round
    // alone, and there just when the head is not bandaged, one-eyed or bald.
    case HeadKind::Round:
    case HeadKind::Furry:
    case HeadKind::Orc:
    case HeadKind::Goblin:
      if (h.head == HeadKind::Goblin) {
        u.P({{hx + r - 1.5f, hy - 1}, {hx + r + 3.5f, hy - 4}, {hx + r - 0.3f, hy + 1.5f}}, h.skin);
      }
      u.E(hx, hy, r, r * 0.95f, h.skin, rim);
      if (h.head == HeadKind::Furry) {
        u.E(hx - r * 0.45f, hy + 0.6f, r * 0.5f, r * 0.55f, Tint(h.skin, 0, 0.6f, 0.12f));
      } else if (h.head == HeadKind::Goblin) {
        u.C(hx - r + 0.8f, hy + 0.2f, hx - r - 1.2f, hy + 1.2f, 0.9f, h.skin);
        u.D(hx - r + 1.5f, hy + 2, hollow);
        u.D(hx - r + 2.5f, hy + 2, hollow);
      } else if (h.head == HeadKind::Orc) {
        u.L(hx - r + 0.5f, hy - 1.5f, hx + 0.5f, hy - 1.5f, Darker(h.skin, 0.2f)[1]);
        u.D(hx - r + 1, hy + 2, kWhite);
        u.D(hx - r + 1, hy + 1, kWhite);
        u.D(hx - r + 3, hy + 2, kWhite);
        u.P({{hx + r - 1, hy - 1}, {hx + r + 1.8f, hy - 2.5f}, {hx + r - 0.5f, hy + 1}}, h.skin);
      } else if (!h.bandages && h.eyes != 1 && !h.bald) {
        // hair on top and at the back
        u.P({{hx - r + 0.2f, hy - r * 0.45f},
             {hx - r * 0.5f, hy - r * 1.05f},
             {hx + r * 0.7f, hy - r * 1.05f},
             {hx + r * 1.1f, hy + r * 0.6f},
             {hx + r * 0.3f, hy + r * 0.2f},
             {hx - r * 0.2f, hy - r * 0.4f}},
            h.hair);
      }
      break;
    case HeadKind::Skull:
      u.E(hx, hy - 0.3f, r * 0.95f, r * 0.85f, bone, rim);
      u.R(hx - r * 0.8f, hy + r * 0.3f, hx + r * 0.2f, hy + r * 0.95f, bone);
      // The first socket sits exactly where the eye is put further down, so the glow lands inside
      // it; the second, 1.6 units to the right, stays dark.
      u.D(hx - r * 0.55f, hy - 0.3f, hollow);
      u.D(hx - r * 0.55f + 1.6f, hy - 0.3f, hollow);
      u.D(hx - r * 0.7f, hy + r * 0.65f, Darker(bone, 0.3f)[1]);
      u.D(hx - r * 0.7f + 1.5f, hy + r * 0.65f, Darker(bone, 0.3f)[1]);
      break;
    case HeadKind::Hood:
      u.P({{hx + r * 0.8f, hy - r * 0.2f}, {hx + r * 2.2f, hy + r * 1.5f}, {hx + r * 0.5f, hy + r * 1.2f}},
          h.cloth);
      u.E(hx, hy, r * 1.12f, r * 1.12f, h.cloth, rim);
      // The opening reaches from 1.05 r left of the centre to 0.15 r right of it, and the hood's
      // two eyes must fall inside: with r = 4 they lie at -3 and -1.4, between -4.2 and 0.6.
      u.EF(hx - r * 0.45f, hy + 0.5f, r * 0.6f, r * 0.72f, Hex(0x140c1e));
      break;
    case HeadKind::Helmet:
      u.E(hx, hy, r * 1.02f, r, h.metal, rim);
      // The slit spans hy - 0.4 to hy + 0.6 and so holds the single eye drawn later at hy - 0.3.
      u.RF(hx - r, hy - 0.4f, hx + 0.2f, hy + 0.6f, Hex(0x140c1e));
      u.L(hx + 0.5f, hy - r + 0.5f, hx + 0.5f, hy + r - 0.5f, h.metal[4]);
      if (h.plume) {
        const Ramp& pl = R(Hue::Red);
        u.C(hx + 0.5f, hy - r + 0.3f, hx + 3, hy - r - 1.2f, 1.0f, pl);
        u.C(hx + 3, hy - r - 1.2f, hx + 5, hy - r + 1.5f + f * 0.5f, 0.9f, pl);
      }
      break;
    case HeadKind::Bandage: {
      u.E(hx, hy, r, r * 0.95f, h.skin, rim);
      for (float y = hy - r + 1; y < hy + r; y += 2)
        u.L(hx - r + 0.5f, y, hx + r - 0.5f, y + 0.5f, h.skin[1]);
      break;
    }
    case HeadKind::Lizard:
      u.P({{hx + r, hy - r * 0.6f}, {hx + r + 2, hy - r * 0.3f}, {hx + r, hy + 0.5f}}, h.hair);
      u.E(hx, hy, r, r * 0.85f, h.skin, rim);
      u.C(hx - r * 0.3f, hy + 0.6f, hx - r - 2.2f, hy + 1.2f, r * 0.5f, h.skin);
      u.L(hx - r - 1.5f, hy + 1.6f, hx - r * 0.3f, hy + 1.8f, h.skin[0]);
      break;
    case HeadKind::Jackal:
      u.P({{hx + 0.2f, hy - r + 1}, {hx + 1.2f, hy - r - 4}, {hx + 2.5f, hy - r + 1.2f}}, h.skin);
      u.E(hx, hy, r * 0.9f, r * 0.85f, h.skin, rim);
      u.C(hx - r * 0.4f, hy + 0.5f, hx - r - 2.5f, hy + 1.4f, r * 0.42f, h.skin);
      u.RF(hx - r * 0.6f, hy + r * 0.75f, hx + r * 0.8f, hy + r * 1.1f, R(Hue::Gold)[3]);
      break;
    case HeadKind::Nemes: {
      const Ramp& gold = R(Hue::Gold);
      const Ramp& blue = R(Hue::Blue);
      u.P({{hx - r * 0.6f, hy - r},
           {hx + r, hy - r},
           {hx + r * 1.5f, hy + r * 1.9f},
           {hx + r * 0.2f, hy + r * 1.9f},
           {hx - r * 0.2f, hy}},
          gold);
      for (float y = hy - r + 1.5f; y < hy + r * 1.9f; y += 2)
        u.L(hx - r * 0.1f, y, hx + r * 1.4f, y, blue[2]);
      u.E(hx - r * 0.3f, hy + 0.3f, r * 0.75f, r * 0.85f, h.skin, rim);
      u.D(hx - r * 0.6f, hy - r - 0.5f, gold[4]);
      break;
    }
    case HeadKind::Bull:
      u.E(hx, hy, r, r * 0.9f, h.skin, rim);
      u.E(hx - r * 0.8f, hy + 1, r * 0.55f, r * 0.5f, Tint(h.skin, 0, 0.7f, 0.1f));
      u.D(hx - r * 1.1f, hy + 1, Hex(0x1b1326));
      break;
  }
  // eyes
  float ex = hx - r * 0.55f, ey = hy - 0.3f;
  // The head shape is asked before h.eyes, so a skull, helmet or hood keeps its own eyes even when
  // eyes is 1. Skull, helmet and bandage show one eye, a hood two, and the remaining heads two
  // that are 1.7 units apart.
  if (h.head == HeadKind::Skull || h.head == HeadKind::Helmet) {
    EyeLeft(u, ex, ey, h.eye);
  } else if (h.head == HeadKind::Hood) {
    EyeLeft(u, hx - r * 0.75f, hy + 0.3f, h.eye);
    EyeLeft(u, hx - r * 0.75f + 1.6f, hy + 0.3f, h.eye);
  } else if (h.eyes == 1) {
    u.E(hx - r * 0.35f, hy - 0.5f, r * 0.5f, r * 0.5f, R(Hue::White));
    u.D(hx - r * 0.6f, hy - 0.5f, h.eye);
    if (u.k > 1) u.F(hx - r * 0.6f, hy - 0.5f, kPupil);
    u.L(hx - r * 0.9f, hy - r * 0.62f, hx + r * 0.1f, hy - r * 0.5f, h.skin[0]);
  } else if (h.head == HeadKind::Bandage) {
    EyeLeft(u, ex, ey, h.eye);
  } else {
    EyeLeft(u, ex, ey, h.eye);
    EyeLeft(u, ex + 1.7f, ey, h.eye);
  }
  if (h.horns) {
    const Ramp& horn = R(Hue::Bone);
    u.C(hx - r * 0.3f, hy - r * 0.7f, hx - r * 0.6f, hy - r - 2.2f, 0.75f, horn);
    u.C(hx + r * 0.5f, hy - r * 0.7f, hx + r * 0.9f, hy - r - 2.6f, 0.75f, horn);
    u.D(hx - r * 0.6f, hy - r - 2.4f, horn[4]);
  }
  if (h.crown) {
    const Ramp& gold = R(Hue::Gold);
    u.P({{hx - r * 0.8f, hy - r + 0.5f},
         {hx - r * 0.9f, hy - r - 2},
         {hx - r * 0.3f, hy - r - 0.5f},
         {hx, hy - r - 2.5f},
         {hx + r * 0.35f, hy - r - 0.5f},
         {hx + r * 0.9f, hy - r - 2},
         {hx + r * 0.8f, hy - r + 0.5f}},
        gold);
    u.D(hx, hy - r - 0.5f, R(Hue::Red)[3]);
  }
  if (h.hat) {
    u.P({{hx - r - 1.8f, hy - r * 0.55f},
         {hx + r + 1.5f, hy - r * 0.55f},
         {hx + r + 2.5f, hy - r - 6.5f - f * 0.5f}},
        h.cloth);
    u.C(hx - r - 1.8f, hy - r * 0.5f, hx + r + 1.6f, hy - r * 0.5f, 0.6f, h.cloth);
    u.D(hx + r + 2.3f, hy - r - 6, h.gem[3]);
  }
  if (h.beard) {
    u.P({{hx - r * 0.9f, hy + r * 0.3f}, {hx + r * 0.5f, hy + r * 0.5f}, {hx - r * 0.5f, hy + r + 2.5f}},
        h.hair);
  }
}

}  // namespace

void DrawHumanoid(const Pen& p, const Humanoid& h, int f) {
  const bool rim = p.k > 1;
  // p keeps the feet on the ground, and u lifts the rest by one unit when f is set. A part that
  // joins the two must make up the difference by hand, as the knees and the robe's hem do.
  Pen u = p;
  u.dy += f ? -1.0f : 0.0f;
  const float cx = h.cx;
  // Half the stride. With cx = 16 the feet stand at 12.2 and 19.8 in the first pose, and at 15.6
  // and 16.4 in the second, where the negative value brings them together under the body.
  const float s = f ? -0.8f : 2.6f;
  const float sh = h.shoulderY, hip = h.hipY;
  const Ramp legsDark = Darker(h.legs);
  const Ramp skinDark = Darker(h.skin, 0.09f);
  const Ramp boots = Darker(h.legs, 0.15f);

  // Wings and cape borrow the hair ramp and are painted first because they hang behind the body. t
  // lowers the upper points of the wing by 3 in the second pose.
  if (h.wings) {
    const Ramp& w = h.hair;
    float t = f ? 3 : 0;
    u.P({{cx + 1, sh + 1},
         {cx + 6, sh - 6 + t},
         {cx + 12, sh - 5 + t},
         {cx + 10, sh + 1 + t * 0.5f},
         {cx + 8, sh + 0.5f},
         {cx + 8, sh + 4},
         {cx + 5, sh + 3},
         {cx + 3, sh + 6}},
        w, rim);
    u.L(cx + 2, sh + 1, cx + 6, sh - 6 + t, w[0]);
  }
  if (h.cape) {
    u.P({{cx - 1, sh - 0.5f}, {cx + 3, sh - 1}, {cx + 7 + f * 0.8f, 28.5f}, {cx + 3, 29}, {cx + 0.5f, hip}},
        h.hair, rim);
  }
  if (h.tail) {
    // The tail uses p, so it does not bob with the body, and it comes before the torso, which
    // hides its root. A lizard's tail stays plain; the others get a pointed tip.
    p.C(cx + 2, hip - 1, cx + 6, hip + 3, 0.9f, h.skin);
    p.C(cx + 6, hip + 3, cx + 10, hip + 1 - f, 0.7f, h.skin);
    if (h.head != HeadKind::Lizard)
      p.P({{cx + 9.5f, hip - f}, {cx + 12, hip + 1 - f}, {cx + 9.8f, hip + 2.5f - f}}, h.skin);
  }
  // back arm
  float bs = f ? -1.2f : 1.2f;
  if (h.armsForward) {
    u.C(cx + 1, sh + 1, cx - h.armLen + 1.5f, sh + 1, h.armR, skinDark);
  } else {
    u.C(cx + 1.8f, sh + 1, cx + 2.5f + bs, sh + h.armLen - 1, h.armR, skinDark);
  }
  // legs
  if (!h.robe) {
    // A leg is two strokes. The thigh goes through u and the shin through p, so the shin's upper
    // end subtracts 1 in the second pose: with hip = 19 the knee is at 24, u shows it at 23, and
    // the shin starts at 23 too. The darker far leg goes first.
    u.C(cx + 1.2f, hip, cx + 1.2f + s * 0.5f, (hip + 29) / 2, h.legR, legsDark);
    p.C(cx + 1.2f + s * 0.5f, (hip + 29) / 2 - (f ? 1 : 0), cx + 1.2f + s, 29, h.legR * 0.9f, legsDark);
    p.C(cx + 1.6f + s, 29.3f, cx + 0.0f + s, 29.3f, h.legR * 0.85f, boots);
    u.C(cx - 1.2f, hip, cx - 1.2f - s * 0.5f, (hip + 29) / 2, h.legR, h.legs);
    p.C(cx - 1.2f - s * 0.5f, (hip + 29) / 2 - (f ? 1 : 0), cx - 1.2f - s, 29, h.legR * 0.9f, h.legs);
    p.C(cx - 0.8f - s, 29.3f, cx - 2.4f - s, 29.3f, h.legR * 0.85f, boots);
  }
  // torso
  float ty = (sh + hip) / 2;
  if (h.robe) {
    float sw = f ? 0.6f : 0;
    // The hem adds 1 in the second pose, 30.5 instead of 29.5, which cancels the lift of u and
    // keeps the robe on the ground. Robed figures have no legs, and the bones, belly, bandages and
    // spikes further down are skipped for them.
    u.P({{cx - h.torsoRx * 0.8f, sh - 0.5f},
         {cx + h.torsoRx * 0.8f, sh - 0.5f},
         {cx + h.torsoRx + 2.5f + sw, 29.5f - (f ? -1 : 0)},
         {cx - h.torsoRx - 2.5f + sw, 29.5f - (f ? -1 : 0)}},
        h.cloth, rim);
    for (float x = cx - h.torsoRx - 2; x < cx + h.torsoRx + 2.5f; x += 2.5f) p.D(x + sw, 29.5f, h.cloth[0]);
  } else if (h.bones) {
    const Ramp& bone = R(Hue::Bone);
    u.C(cx + 0.6f, sh, cx + 0.6f, hip, 0.7f, bone);
    for (float y = sh + 1; y < hip - 2; y += 1.8f) u.C(cx - 2.2f, y + 0.4f, cx + 2.8f, y, 0.5f, bone);
    u.E(cx + 0.3f, hip, 2.3f, 1.3f, bone);
  } else {
    u.E(cx, ty, h.torsoRx, (hip - sh) / 2 + 1, h.cloth, rim);
    if (h.belly) u.E(cx - h.torsoRx * 0.35f, ty + 1.5f, h.torsoRx * 0.6f, (hip - sh) / 2 - 0.5f, h.skin);
    if (h.bandages)
      for (float y = sh; y < hip + 1; y += 2)
        u.L(cx - h.torsoRx + 0.5f, y, cx + h.torsoRx - 0.5f, y + 1, h.cloth[1]);
    if (h.spikes) {
      for (int i = 0; i < 3; ++i)
        u.P({{cx + h.torsoRx - 1.5f, sh + i * 2.5f},
             {cx + h.torsoRx + 1.8f, sh + i * 2.5f - 0.5f},
             {cx + h.torsoRx - 0.6f, sh + i * 2.5f + 1.8f}},
            R(Hue::Bone));
    }
    u.L(cx - h.torsoRx + 0.6f, hip - 0.5f, cx + h.torsoRx - 0.6f, hip - 0.5f, Darker(h.cloth, 0.2f)[1]);
  }
  if (h.bones && h.cape == false) {
  }
  // head(s)
  float hx = cx - 0.8f - (h.hunch ? 1.8f : 0), hy = h.headY + (h.hunch ? 1.2f : 0);
  if (h.heads == 2) {
    // A copy, so darkening the skin leaves h alone. The second head is painted first and stands
    // behind: with headR = 4 it lies 5.4 units right and the main head 2.2 left of the usual spot.
    // It also inherits crown, horns and the rest.
    Humanoid second = h;
    second.skin = Darker(h.skin, 0.05f);
    second.eye = h.eye;
    DrawHead(u, second, hx + h.headR * 1.35f, hy - 0.6f, f);
    DrawHead(u, h, hx - h.headR * 0.55f, hy + 0.4f, f);
  } else {
    DrawHead(u, h, hx, hy, f);
  }
  // shield in front of the body
  if (h.shield) {
    u.E(cx - 2.2f, sh + 5, 2.8f, 3.6f, h.metal, true);
    u.D(cx - 2.6f, sh + 4.5f, h.gem[3]);
  }
  // front arm and weapon
  float hx2, hy2;
  if (h.armsForward) {
    hx2 = cx - h.armLen + 0.5f, hy2 = sh + 2.2f;
  } else {
    hx2 = cx - 4.2f, hy2 = sh + h.armLen - 2.5f;
  }
  // The weapon goes before the arm and the fist, so that the fist closes over the grip. h is
  // passed along for its metal and gem colours.
  DrawWeapon(u, h.weapon, hx2, hy2, h, f);
  u.C(cx - 1.2f, sh + 1, hx2 + 0.3f, hy2, h.armR, h.bones ? R(Hue::Bone) : h.skin);
  u.E(hx2, hy2, h.armR * 1.05f, h.armR * 1.05f, h.bones ? R(Hue::Bone) : h.skin);
}

void DrawBeast(const Pen& p, const Beast& b, int f) {
  const bool rim = p.k > 1;
  Pen u = p;
  u.dy += f ? -0.6f : 0.0f;
  // Places the body from the ground up: with legLen = 6 and bodyRy = 4, by is 21.2 and the
  // underside 25.2. The 1.2 sinks the body a little onto its legs.
  const float by = 30 - b.legLen - b.bodyRy + 1.2f;
  const float fx = b.bodyX - b.bodyRx * 0.58f, bx = b.bodyX + b.bodyRx * 0.58f;
  const float sw = f ? 1.6f : -1.6f;
  const Ramp dark = Darker(b.body, 0.09f);
  // Legs use p, so the feet keep to the ground while the body bobs; starting one unit below the
  // body's centre hides their upper ends inside it.
  auto leg = [&](float x, float swing, const Ramp& r) {
    p.C(x, by + 1, x + swing, 29.2f, b.legR, r);
    p.C(x + swing + 0.6f, 29.5f, x + swing - 1, 29.5f, b.legR * 0.8f, Darker(r, 0.1f));
  };
  if (b.wings) {
    float t = f ? 3.5f : 0;
    u.P({{b.bodyX - 2, by - b.bodyRy + 1},
         {b.bodyX + 1, by - b.bodyRy - 8 + t},
         {b.bodyX + 9, by - b.bodyRy - 7 + t},
         {b.bodyX + 7, by - 1 + t * 0.3f},
         {b.bodyX + 4, by - 2},
         {b.bodyX + 2, by}},
        b.second, rim);
    u.L(b.bodyX - 1, by - b.bodyRy + 1, b.bodyX + 1, by - b.bodyRy - 8 + t, b.second[0]);
  }
  // tail
  float tx = b.bodyX + b.bodyRx - 0.5f;
  // longTail is asked first and overrides the tail that goes with the head. Dragon and lizard get
  // a thick tapering one, boar and bear a stub, and the other heads a bushy one in the second
  // colour.
  if (b.longTail) {
    u.C(tx, by, tx + 3.5f, by + 2.5f, 0.8f, b.body);
    u.C(tx + 3.5f, by + 2.5f, 31 - 0.5f, by + 1 + sw * 0.5f, 0.5f, b.body);
  } else if (b.head == BeastHead::Dragon || b.head == BeastHead::Lizard) {
    u.C(tx, by, tx + 4, by + 3, 1.3f, b.body);
    u.C(tx + 4, by + 3, 30.5f, by + 1 - f, 0.8f, b.body);
  } else if (b.head == BeastHead::Boar || b.head == BeastHead::Bear) {
    u.C(tx, by - 1, tx + 1.5f, by - 0.5f, 0.7f, b.body);
  } else {
    u.C(tx - 0.5f, by - 1, tx + 3, by - 4 + f, 1.4f, b.second);
  }
  // Far legs go before the body and near legs after it. The near front leg swings with the far
  // hind leg, and the other two the opposite way, as in a trot; f reverses the swing.
  leg(fx + 1, -sw, dark);
  leg(bx + 1, sw, dark);
  u.E(b.bodyX, by, b.bodyRx, b.bodyRy, b.body, rim);
  u.E(b.bodyX - 1, by + b.bodyRy * 0.45f, b.bodyRx * 0.72f, b.bodyRy * 0.45f, b.belly);
  if (b.spikes)
    for (float x = b.bodyX - b.bodyRx * 0.5f; x < b.bodyX + b.bodyRx * 0.8f; x += 2.2f)
      u.P({{x - 1, by - b.bodyRy + 0.8f}, {x + 0.3f, by - b.bodyRy - 2}, {x + 1, by - b.bodyRy + 0.8f}},
          b.horn);
  leg(fx, sw, b.body);
  leg(bx, -sw, b.body);
  // head
  float hr = b.headR;
  // A common anchor at the front of the body, 0.7 of its half height above the centre. The cases
  // below place their parts from it, so a change here moves muzzle, ears and eyes together.
  float hx = b.bodyX - b.bodyRx - hr * 0.2f, hy = by - b.bodyRy * 0.7f;
  const Rgba ink = kInk;
  switch (b.head) {
    case BeastHead::Wolf:
      u.P({{hx + 0.2f, hy - hr + 1}, {hx + 1.2f, hy - hr - 2.5f}, {hx + 2.6f, hy - hr + 1.2f}}, b.second);
      u.E(hx, hy, hr, hr * 0.85f, b.body, rim);
      u.C(hx - 1, hy + 1, hx - hr - 2.4f, hy + 1.6f, 1.3f, b.body);
      u.D(hx - hr - 3, hy + 1.2f, ink);
      u.D(hx - hr - 1.2f, hy + 2.6f, kWhite);
      EyeLeft(u, hx - 1.2f, hy - 0.8f, b.eye);
      break;
    case BeastHead::Boar:
      u.P({{hx + 0.5f, hy - hr + 0.5f}, {hx + 2, hy - hr - 1.5f}, {hx + 2.8f, hy - hr + 1}}, b.second);
      u.E(hx, hy + 0.5f, hr * 1.1f, hr, b.body, rim);
      u.E(hx - hr - 0.3f, hy + 1.5f, 1.1f, 1.5f, R(Hue::Pink));
      u.D(hx - hr - 0.5f, hy + 1.2f, ink);
      u.C(hx - hr + 0.8f, hy + 2.8f, hx - hr - 0.2f, hy + 1, 0.5f, R(Hue::Bone));
      EyeLeft(u, hx - 1, hy - 0.8f, b.eye);
      break;
    case BeastHead::Rat:
      u.E(hx + 1.2f, hy - hr + 0.3f, 1.7f, 1.7f, R(Hue::Pink));
      u.P({{hx + 1.5f, hy - hr * 0.8f}, {hx + 1.5f, hy + hr * 0.8f}, {hx - hr - 2, hy + 1}}, b.body, rim);
      u.D(hx - hr - 1.8f, hy + 0.8f, R(Hue::Pink)[2]);
      EyeLeft(u, hx - 0.5f, hy - 0.3f, b.eye);
      break;
    case BeastHead::Bear:
      u.E(hx + 1.5f, hy - hr + 0.8f, 1.3f, 1.3f, b.body);
      u.E(hx, hy, hr, hr * 0.9f, b.body, rim);
      u.E(hx - hr + 0.3f, hy + 1.2f, 1.6f, 1.2f, b.belly);
      u.D(hx - hr - 0.8f, hy + 0.8f, ink);
      EyeLeft(u, hx - 1, hy - 0.8f, b.eye);
      break;
    case BeastHead::Lizard:
      u.E(hx, hy + 1, hr * 1.3f, hr * 0.65f, b.body, rim);
      u.L(hx - hr * 1.2f, hy + 1.8f, hx, hy + 2, b.body[0]);
      EyeLeft(u, hx - 0.5f, hy, b.eye);
      break;
    case BeastHead::Dragon:
      // Dragon and horse carry the head higher than the anchor, so a thick stroke for the neck
      // first bridges the gap from the front of the body.
      u.C(b.bodyX - b.bodyRx + 2, by - 1, hx - 0.5f, hy - 3, 1.8f, b.body);
      if (b.horns) u.C(hx + 0.5f, hy - 4.5f, hx + 3.5f, hy - 7.5f, 0.7f, b.horn);
      u.E(hx - 0.5f, hy - 3.5f, hr, hr * 0.8f, b.body, rim);
      u.C(hx - 1.5f, hy - 2.5f, hx - hr - 2.5f, hy - 2, 1.2f, b.body);
      u.D(hx - hr - 2.2f, hy - 1, kWhite);
      EyeLeft(u, hx - 1.2f, hy - 4.3f, b.eye);
      break;
    case BeastHead::Lion:
      // The mane is a larger disc behind the face, so the dotted mane further down leaves the lion
      // out.
      u.E(hx + 0.6f, hy, hr * 1.4f, hr * 1.35f, b.second, rim);
      u.E(hx - 0.6f, hy + 0.3f, hr * 0.85f, hr * 0.85f, b.body);
      u.D(hx - hr * 0.9f - 0.6f, hy + 0.8f, ink);
      EyeLeft(u, hx - 1.5f, hy - 0.8f, b.eye);
      break;
    case BeastHead::Horse:
      u.C(b.bodyX - b.bodyRx + 1.5f, by - 1, hx, hy - 3, 1.8f, b.body);
      u.C(hx, hy - 3.5f, hx - hr - 1.5f, hy - 1.2f, 1.5f, b.body);
      u.P({{hx + 0.5f, hy - 4}, {hx + 3.5f, hy - 2}, {hx + 5, hy + 3}, {hx + 2, hy}}, b.second);
      u.D(hx - hr - 1.8f, hy - 1.5f, ink);
      EyeLeft(u, hx - 1, hy - 4, b.eye);
      break;
  }
  if (b.tusks && b.head != BeastHead::Boar) u.D(hx - hr * 0.5f, hy + hr * 0.8f, kWhite);
  if (b.mane && b.head != BeastHead::Lion)
    for (float y = hy - 1; y < by; y += 1.5f) u.D(hx + hr * 0.7f + (y - hy) * 0.4f, y, b.second[2]);
}

// The dragon's points are fixed numbers rather than measures taken from d, so the look changes
// colours and extras but not the proportions.
void DrawDragon(const Pen& p, const DragonLook& d, int f) {
  const bool rim = p.k > 1;
  Pen u = p;
  u.dy += f ? 0.8f : 0.0f;
  // The body sinks a little while the wings beat down. Wing points take a share of wy by their
  // place, none at the back and up to the whole further out, so the wing hinges at the body
  // instead of sliding down in one piece.
  const float wy = f ? 7.0f : 0.0f;  // wing beat
  // far wing, behind everything
  u.P({{16, 15}, {13, 3 + wy * 0.6f}, {18, 0.8f + wy}, {22, 9 + wy * 0.5f}, {20, 16}},
      Tint(d.wing, 0, 1, -0.1f), rim);
  // tail
  p.C(25, 24, 28.5f, 28, 2.0f, d.body);
  p.C(28.5f, 28, 31, 26 - f * 0.5f, 1.2f, d.body);
  p.P({{30, 24.5f - f * 0.5f}, {31.8f, 23 - f * 0.5f}, {31.5f, 27 - f * 0.5f}}, d.horn);
  // far legs
  const Ramp dark = Tint(d.body, 0, 1, -0.08f);
  // In the second pose the far feet move one unit towards each other and the near feet 1.5 units
  // apart, so the two pairs step against each other.
  p.C(14, 24, 12 + f, 29, 1.7f, dark);
  p.C(24, 24, 25 - f, 29, 1.8f, dark);
  // body
  u.E(19.5f, 21.5f, 8, 5.5f, d.body, rim);
  u.E(18, 24.2f, 6, 2.4f, d.belly);
  for (float y = 23; y < 26.5f; y += 1.5f) u.L(13.5f, y, 22.5f, y, d.belly[1]);
  // back spikes
  for (float x = 14; x < 26; x += 2.4f)
    u.P({{x - 1, 17}, {x + 0.6f, 13.5f}, {x + 1.2f, 17}}, d.crystals ? R(Hue::Violet) : d.horn);
  // neck and head
  u.C(14, 19, 9, 11, 2.6f, d.body, rim);
  for (float t = 0; t < 1; t += 0.25f) u.D(13.5f - t * 4.5f - 1.5f, 19.5f - t * 8 + 0.5f, d.belly[2]);
  // Horns and frill come before the head, whose oval covers their roots.
  if (d.bigHorns) {
    u.C(9, 6.5f, 13, 3, 1.0f, d.horn);
    u.C(13, 3, 15.5f, 4.5f, 0.7f, d.horn);
    u.C(10.5f, 7.5f, 15, 6.5f, 0.8f, d.horn);
  } else {
    u.C(9, 6.5f, 12.5f, 3.5f, 0.8f, d.horn);
    u.C(10.5f, 7.5f, 14, 7, 0.7f, d.horn);
  }
  if (d.frills) u.P({{10, 9}, {14, 8}, {13, 12}, {11, 11.5f}}, d.wing);
  u.E(8, 9, 3.8f, 3.0f, d.body, rim);
  // snout and open jaw
  u.P({{6, 7.2f}, {1.2f, 8.6f}, {1, 10.2f}, {6.5f, 10.6f}}, d.body, rim);
  // The jaw drops 0.6 in the second pose, and the flame below grows with it: its upper and lower
  // points move from 9.5 and 14 to 8.5 and 15.
  u.P({{6.5f, 11}, {2, 11.8f + f * 0.6f}, {2.5f, 13 + f * 0.6f}, {8, 12.8f}}, dark, rim);
  u.D(2.2f, 10.5f, kWhite);
  u.D(4, 10.6f, kWhite);
  u.D(1.6f, 8.3f, kInk);
  EyeLeft(u, 6.5f, 7.8f, d.eye);
  if (d.fireMouth) {
    u.PF({{1.5f, 11}, {-1, 9.5f - f}, {-2, 12}, {-0.5f, 14.0f + f}}, d.fire);
    u.D(0.5f, 11.5f, Hex(0xfff4b0));
  }
  if (d.bony) {
    for (float y = 18; y < 25; y += 2) u.L(15, y, 24, y, R(Hue::Bone)[1]);
  }
  // near legs
  p.C(15, 23.5f, 14 - f * 1.5f, 29, 2.0f, d.body);
  p.C(15 - f * 1.5f, 29.4f, 12 - f * 1.5f, 29.4f, 1.2f, d.horn);
  p.C(23, 23.5f, 22 + f * 1.5f, 29, 2.1f, d.body);
  p.C(23 + f * 1.5f, 29.4f, 20 + f * 1.5f, 29.4f, 1.2f, d.horn);
  // near wing, raised over the back
  u.P({{18, 16},
       {21, 2 + wy},
       {26, -0.5f + wy},
       {31.5f, 3 + wy * 0.8f},
       {30, 8 + wy * 0.5f},
       {28, 7 + wy * 0.6f},
       {27, 12 + wy * 0.3f},
       {25, 11 + wy * 0.4f},
       {23.5f, 16}},
      d.wing, rim);
  // The struts repeat corner points of the membrane above, with the same share of wy. If one is
  // changed without the other, the bones come away from the wing in the second pose.
  u.L(18.5f, 15.5f, 21, 2 + wy, d.wing[0]);
  u.L(21, 2 + wy, 28, 7 + wy * 0.6f, d.wing[1]);
  u.L(21, 2 + wy, 25, 11 + wy * 0.4f, d.wing[1]);
  u.C(21, 2 + wy, 26, -0.5f + wy, 0.5f, d.horn);
}

}  // namespace pellmoor::artgen
