// The player's options as the rest of the game reads them. The options window (frontend) owns them and
// installs itself here while its scene lives; the play scene and the sound manager only read them, so they
// need nothing from the frontend. Without a window installed the stored values count.
#pragma once
#include <string_view>

#include "core/SoundManager.h"

namespace pellmoor {

class PlayerOptions : public SoundManager::Options {
 public:
  virtual int GetWeatherOption() const = 0;
  virtual int GetButtonOption() const = 0;
  virtual int GetVibrateOption() const = 0;
  // The options window of the scene: shown and redrawn, or hidden and saved.
  virtual void OpenOption() = 0;
  virtual void CloseOption() = 0;
  virtual bool IsOpend() const = 0;
  // The window waits for the key to bind to a play control: the scene leaves the keys to it.
  virtual bool WaitingForKey() const { return false; }

  static PlayerOptions* Current() { return current_; }
  // Also installs it as the sound manager's options; null clears both.
  static void Install(PlayerOptions* options);
  // Clears only when `options` is the one installed.
  static void Uninstall(const PlayerOptions* options);

 private:
  static PlayerOptions* current_;
};

// A stored on/off option: 0 or 1 as stored; a missing entry or any other value gives `fallback` (with one
// warning for a value that is neither).
int ReadOnOffOption(std::string_view key, int fallback);

// The vibration and weather options as play reads them: from the installed window, else the saved state.
bool VibrationWanted();
bool WeatherWanted();
// The button layout: true for the first (`TypeOne`), false for the second.
bool ButtonLayoutOne();

}  // namespace pellmoor

namespace pellmoor {

// Reduced screen shake and flashes (this computer's setting): shakes are a quarter as strong, blinks and
// slow motion are left out. Read once at scene start, then kept here.
bool ReducedMotion();
void SetReducedMotion(bool on);  // and stores it
void LoadReducedMotion();

}  // namespace pellmoor
