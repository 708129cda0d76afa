#include "play/RunLinks.h"

namespace pellmoor::runlinks {

namespace {
RunHero* (*g_hero)() = nullptr;
MonsterHooks g_noMonsters;
MonsterHooks* g_monsters = &g_noMonsters;
}  // namespace

RunHero* Hero() { return g_hero ? g_hero() : nullptr; }

MonsterHooks& Monsters() { return *g_monsters; }

void Install(RunHero* (*hero)(), MonsterHooks* monsters) {
  g_hero = hero;
  g_monsters = monsters ? monsters : &g_noMonsters;
}

}  // namespace pellmoor::runlinks
