// A player for headless runs (--autoplay): it presses the go button when the hero stands waiting and
// attacks when a monster comes near (now and then holding the key for a charged attack, casting the
// lightning when the mana allows), drinks a potion when HP or MP runs low, with reaction times drawn from the
// game's random source, so a run with a given seed plays the same way every time. It drives the game through
// its input like a player: touches on the on-screen controls and the attack key.
#pragma once
#include <cstdint>

#include "platform/engine/Engine.h"

namespace pellmoor {

class CharacterManager;
class GameManager;

class AutoPlayer final : public FrameStage {
 public:
  void AfterInput(Engine& engine) override;

  // How near (stage units in front of the hero) a monster must be for an attack.
  static constexpr float kAttackReach = 260;
  // How far in front of the hero a boss is watched for the moves that reach it anywhere on the screen.
  static constexpr float kBossSight = 700;

  // Chances in percent of each attack decision, and the share of HP or MP below which it drinks.
  static constexpr int kChargeChance = 15;
  static constexpr int kSkillChance = 30;
  static constexpr float kDrinkBelow = 0.35f;
  static constexpr double kChargeHold = 1.65;  // seconds: a little past a full charge

  int goPresses = 0;
  int attacks = 0;
  int charges = 0;
  int skills = 0;
  int potions = 0;
  int panelPresses = 0;  // retry, keep on, next and the endings
  int purchases = 0;     // levels, items, potions and option rolls bought
  int artifactTaps = 0;  // artifacts tapped into a worn slot
  int angelTaps = 0;
  int adsClosed = 0;
  int videosWatched = 0;  // watch buttons pressed at a game over
  // The chance in percent that a game over's watch buttons are pressed.
  static constexpr int kWatchChance = 40;
  // The stretch of her path (stage units) where the angel is tapped.
  static constexpr float kAngelFromX = -560, kAngelToX = 560;
  static constexpr double kReadPanelSeconds = 2.5;  // a look at a panel before pressing on
  int tutorialsRead = 0;                            // tutorial windows closed with Return
  static constexpr double kReadTutorialSeconds = 1.5;

 private:
  void Tap(Engine& engine, Vec2 screen);
  bool MonsterNear() const;
  // The panels of a run's end and the chests (AutoPlayRunEnd.cpp); true when it acted.
  bool HandleRunEnd(Engine& engine, GameManager& gm, CharacterManager& hero, double now);
  // The consent question and the full-screen ads (AutoPlayAds.cpp); true while they hold the screen.
  bool HandleAds(Engine& engine, double now);
  // The shop at a game over or a rest (AutoPlayShop.cpp); true when it acted.
  bool HandleShop(Engine& engine, GameManager& gm, CharacterManager& hero, double now);
  // The artifact window, through the pause window, when the best owned are not worn
  // (AutoPlayArtifacts.cpp); true when it acted.
  bool HandleArtifacts(Engine& engine, GameManager& gm, double now);

  static constexpr int kFinger = 7;  // a finger of its own, so it never ends a real touch
  Vec2 tapAt_;
  double nextAction_ = 0;
  bool fingerDown_ = false;
  bool keyDown_ = false;
  Key heldKey_ = Key::J;
  double releaseAt_ = 0;            // game time at which a held attack key comes up
  double panelSeenAt_ = -1;         // real time a run-end panel came up; -1 while none is up
  bool shopVisited_ = false;        // the shop has been seen since the last fight
  bool rolledThisVisit_ = false;    // one option roll at most per visit
  bool shopAfterClear_ = false;     // a stage was cleared: shop before the next one's first fight
  bool pauseForArtifacts_ = false;  // the pause it opened is for the artifact window
  bool wearing_ = false;            // it still has artifacts to change in the window
  double artifactRetryAt_ = 0;      // real time before which it does not pause for them again
  double tutorialSeenAt_ = -1;      // real time a tutorial window came up; -1 while none is up
  double adSeenAt_ = -1;            // real time a card or the consent question came up
  int watchDecision_ = -1;          // this game over: -1 not drawn yet, 0 no video, 1 watch
  int watchTaps_ = 0;
};

}  // namespace pellmoor
