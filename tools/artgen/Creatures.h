// Creature builders shared by the monsters and the bosses. Designs are in 32 units facing LEFT, feet
// on y = 30; a Pen with k = 2 draws the same design at 64 pixels.
#pragma once

#include "Pen.h"

namespace pellmoor::artgen {

enum class HeadKind { Round, Goblin, Skull, Hood, Helmet, Bandage, Lizard, Orc, Jackal, Nemes, Bull, Furry };
enum class Weapon { None, Club, Sword, Spear, Axe, Staff, Dagger, Bow, Scythe, Trident, Claws, Hammer };

struct Humanoid {
  float cx = 16;
  float hipY = 22, shoulderY = 14, headY = 9, headR = 4, torsoRx = 4, legR = 1.4f, armR = 1.2f, armLen = 8;
  Ramp skin, cloth, legs, metal, hair, gem;
  Rgba eye = Hex(0xffe070);
  HeadKind head = HeadKind::Round;
  Weapon weapon = Weapon::None;
  int eyes = 2;   // 1: one big eye
  int heads = 1;  // 2: two heads side by side
  bool robe = false, horns = false, tusks = false, wings = false, tail = false, cape = false, hat = false,
       crown = false, shield = false, beard = false, bones = false, belly = false, armsForward = false,
       plume = false, hunch = false, bandages = false, spikes = false, bald = false;
};

void DrawHumanoid(const Pen& p, const Humanoid& h, int frame);

enum class BeastHead { Wolf, Boar, Rat, Bear, Lizard, Dragon, Lion, Horse };

struct Beast {
  BeastHead head = BeastHead::Wolf;
  float bodyX = 19, bodyRx = 8, bodyRy = 4.5f, legLen = 6, legR = 1.3f, headR = 3.6f;
  Ramp body, belly, second, horn;
  Rgba eye = Hex(0xffe070);
  bool wings = false, horns = false, spikes = false, mane = false, longTail = false, tusks = false;
};

void DrawBeast(const Pen& p, const Beast& b, int frame);

// The big winged dragon of the dragon bosses (and of names with "Dragon" in them).
struct DragonLook {
  Ramp body, belly, wing, horn;
  Rgba eye = Hex(0xfff080), fire = Hex(0xffa030);
  bool frills = false, crystals = false, bigHorns = false, fireMouth = false, bony = false;
};
void DrawDragon(const Pen& p, const DragonLook& d, int frame);

// Small helpers for faces.
void EyeLeft(const Pen& p, float x, float y, Rgba glow);

}  // namespace pellmoor::artgen
