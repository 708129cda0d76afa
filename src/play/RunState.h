// The values of one run in the play scene, owned by the controller: gold, score and the high score, the
// combo counters, the result counters that are saved with the slot, the rebirth and retry counts, and the
// counters the run report shows. Plain data: the rules that change them live in Economy, DropRules and
// RunEnd, the controller and its parts apply them. The numbers a cheat would edit are guarded.
#pragma once
#include <array>
#include <cstdint>

#include "core/Guarded.h"
#include "platform/engine/Math.h"
#include "play/RunEnd.h"

namespace pellmoor {

struct RunState {
  // --- Gold, score and the monster level -------------------------------------------------------------
  Guarded<std::int64_t> coinAmount{0};
  Guarded<int> curScore{0};
  Guarded<int> highScore{0};
  Guarded<int> MonsterLevel{1};
  int GradeCount = 0;
  bool isRich = false, isMillion = false;  // the gold achievements already reported in this scene

  // --- Combos ----------------------------------------------------------------------------------------
  float timeDrop = 0, timeKill = -1000, timeHit = -1000;  // no kill or hit yet: the first one starts a chain
  int countDecoDrop = 1, killCount = 1, hitCount = 1;
  int tempHitCount = 0;
  Vec3 tempPos;

  // --- Drops -----------------------------------------------------------------------------------------
  std::array<int, 9> coin_count{};
  int typeSpecial = 0;  // the special item held, 0 for none

  // --- Run end ---------------------------------------------------------------------------------------
  ResultData resultData;
  std::int64_t startGold = 0, tempLastGold = 0;
  int clearTime = 0;
  int prevScore = 0;
  std::int64_t prevGold = 0;
  int requireGems = 0;
  int bCallBoss = 0;
  int noRebirth = 0;
  int retryCount = 0;

  // --- Counters of the stage and the run report ------------------------------------------------------
  float varDistance = 0;  // endless mode's distance, carried over between scenes
  int countAppearChest = 0;
  int countDestoryDeco = 0;  // tapped plain decorations in a row, toward the decoration artifact
  int countWaves = 0;
  int countMonstersSpawned = 0;
  int countDecorationsBroken = 0;  // raised by the decorations when they break
  int countChainFoods = 0;         // foods offered by kill chains
  long long snapshotFrame = -1;    // the frame the stage's last monster died in, for the share window
  double distanceTravelled = 0;    // world advance of this scene, in the spawners' units
};

}  // namespace pellmoor
