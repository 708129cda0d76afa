/*
 * Holds a pointer to the installed options window, which it does not own. The vibration, weather
 * and button questions go to that window, or to the stored values when none is installed. Reduced
 * motion instead lives in a variable here, filled by LoadReducedMotion and changed and stored by
 * SetReducedMotion.
 */
#include "core/PlayerOptions.h"

#include <string>

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Log.h"

namespace pellmoor {

PlayerOptions* PlayerOptions::current_ = nullptr;

void PlayerOptions::Install(PlayerOptions* options) {
  current_ = options;
  SoundManager::SetOptions(options);
}

void PlayerOptions::Uninstall(const PlayerOptions* options) {
  // A window that goes away after another was installed must not clear the newer one.
  if (current_ != options) return;
  current_ = nullptr;
  // The sound manager may have been given other options since, and those stay.
  if (SoundManager::GetOptions() == options) SoundManager::SetOptions(nullptr);
}

int ReadOnOffOption(std::string_view key, int fallback) {
  if (!SecurePrefs::HasKey(key)) return fallback;
  const int v = SecurePrefs::GetInt(key, fallback);
  if (v == 0 || v == 1) return v;
  log::Warning("the stored option " + std::string(key) + " is " + std::to_string(v) + ", not 0 or 1; using " +
               std::to_string(fallback));
  return fallback;
}

bool VibrationWanted() {
  if (const PlayerOptions* o = PlayerOptions::Current()) return o->GetVibrateOption() != 0;
  return ReadOnOffOption(prefkeys::kOptionVibrate, 1) != 0;
}

bool WeatherWanted() {
  if (const PlayerOptions* o = PlayerOptions::Current()) return o->GetWeatherOption() != 0;
  return ReadOnOffOption(prefkeys::kOptionWeather, 1) != 0;
}

bool ButtonLayoutOne() {
  if (const PlayerOptions* o = PlayerOptions::Current()) return o->GetButtonOption() != 0;
  return ReadOnOffOption(prefkeys::kOptionButton, 1) != 0;
}

}  // namespace pellmoor

namespace pellmoor {

namespace {
// False until LoadReducedMotion or SetReducedMotion runs, whatever is stored.
bool reducedMotion = false;
}

bool ReducedMotion() { return reducedMotion; }

void SetReducedMotion(bool on) {
  reducedMotion = on;
  SecurePrefs::SetInt(prefkeys::kDeviceReducedMotion, on ? 1 : 0);
}

void LoadReducedMotion() { reducedMotion = ReadOnOffOption(prefkeys::kDeviceReducedMotion, 0) != 0; }

}  // namespace pellmoor
