/*
 * Keeps one process-wide pointer for each link from the run to the systems above it. All but the
 * hero's start at a default object that does nothing, and installing null returns to it, so
 * callers use the references unchecked; only Hero() can answer null.
 */
#include "play/RunLinks.h"

namespace pellmoor::runlinks {

namespace {
RunHero* (*g_hero)() = nullptr;
MonsterHooks g_noMonsters;
MonsterHooks* g_monsters = &g_noMonsters;
RunLauncher g_noLauncher;
RunLauncher* g_launcher = &g_noLauncher;
RunAngel g_noAngel;
RunAngel* g_angel = &g_noAngel;
RunArtifacts g_noArtifacts;
RunArtifacts* g_artifacts = &g_noArtifacts;
RunShop g_noShop;
RunShop* g_shop = &g_noShop;
RunAds g_noAds;
RunAds* g_ads = &g_noAds;
}  // namespace

// The installed function is asked on every call, so a new scene's hero can be answered without
// installing again.
RunHero* Hero() { return g_hero ? g_hero() : nullptr; }

MonsterHooks& Monsters() { return *g_monsters; }

void Install(RunHero* (*hero)(), MonsterHooks* monsters) {
  g_hero = hero;
  g_monsters = monsters ? monsters : &g_noMonsters;
}

RunLauncher& Launcher() { return *g_launcher; }

void InstallLauncher(RunLauncher* launcher) { g_launcher = launcher ? launcher : &g_noLauncher; }

RunAngel& Angel() { return *g_angel; }

void InstallAngel(RunAngel* angel) { g_angel = angel ? angel : &g_noAngel; }

RunArtifacts& Artifacts() { return *g_artifacts; }

void InstallArtifacts(RunArtifacts* artifacts) { g_artifacts = artifacts ? artifacts : &g_noArtifacts; }
RunShop& Shop() { return *g_shop; }

void InstallShop(RunShop* shop) { g_shop = shop ? shop : &g_noShop; }

RunAds& Ads() { return *g_ads; }

void InstallAds(RunAds* ads) { g_ads = ads ? ads : &g_noAds; }

}  // namespace pellmoor::runlinks
