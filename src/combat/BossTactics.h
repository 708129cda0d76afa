// How a headless player fights a boss: what the stance of the boss in front of the hero calls for. Shields
// that only charged attacks wear down get charged attacks, a shield that throws swords back gets lightning,
// the Skeleton Warrior's guard is waited out, the Horned Demon gets a meteor when one is held, and a
// charging or breathing dragon gets a charged attack to cut the breath short.
#pragma once
#include <cstdint>

namespace pellmoor {

class BossManager;

enum class BossTactic : std::uint8_t {
  None,     // no boss in reach: the ordinary choice
  Attack,   // a plain swing or fireball
  Charge,   // a charged attack
  Skill,    // the lightning skill
  Hold,     // attacking now does nothing or hurts the hero: wait
  Special,  // use the held special item (a meteor's explosion)
};

// The boss in front of the hero within `reach` stage units, or null.
BossManager* BossInReach(float reach);
// What to do against `boss` given the mana for a skill and the special item held (0 none, 2 meteors).
BossTactic ChooseBossTactic(const BossManager& boss, bool canCastSkill, int specialItem);
// Both: the tactic against the boss in reach, None when there is none.
BossTactic AdviseBossTactic(float reach, bool canCastSkill, int specialItem);

}  // namespace pellmoor
