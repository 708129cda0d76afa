// What the executable adds for the play scene until the menu hands runs over: the command-line flags that
// choose the stage and the mode (writing the global keys the menu would write). The headless player that
// --autoplay asks for lives above the subsystems (autoplay/AutoPlay.h).
//
//   --stage N     stage 1 to 12 (the global key "StagePos" becomes N - 1)
//   --endless     endless mode ("GameMode" becomes "Endless"; without it, "Story")
//   --hero H      knight or sorcerer: the hero of the slot ("SelectCharacter" becomes 1 or 2)
//   --slot N      save slot 0 to 2 (the global key "SlotPos" becomes N; without it, 0)
//   --autoplay    an input driver for headless runs: it presses go and attacks when a monster is near;
//                 the run's seed decides its timing
//   --pad         with --autoplay: the player holds a game controller (a virtual one the game plugs in)
//                 and nothing else, and walks boot, menu, a new slot, stage 1, the shop, a game over, a
//                 retry and back to the menu
#pragma once
#include <string>
#include <vector>

namespace pellmoor {

class Engine;

struct PlayFlags {
  int stage = 0;  // 1..12; 0 when not given
  bool endless = false;
  bool autoplay = false;
  bool pad = false;  // the headless player uses a game controller only
  int hero = 0;      // 1 knight, 2 sorcerer; 0 when not given
  int slot = 0;      // 0..2
};

// Takes the play flags out of `args` (the engine's own flags stay for its parser). False with a message in
// `error` when a value is missing or out of range; `args` is then left as it was.
bool TakePlayFlags(std::vector<std::string>& args, PlayFlags& flags, std::string& error);
std::string PlayFlagsUsage();

// Writes the run's choice as the menu would: the slot, the stage index when --stage was given, the mode and
// the slot's hero when --hero was given.
void WriteRunChoice(const PlayFlags& flags);

// The text table's language for a system language name: "Chinese" becomes the script stored under
// "ChineseFont" ("Traditional" gives traditional, anything else simplified); other names pass through.
std::string PlayLanguage(const std::string& systemLanguage, const std::string& chineseFont);

// Once the engine exists and the preference store is in place: the run's choice and the text table when no
// one has loaded it yet.
void StartPlay(Engine& engine, const PlayFlags& flags);

}  // namespace pellmoor
