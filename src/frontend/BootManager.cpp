#include "frontend/BootManager.h"

#include "core/SecurePrefs.h"
#include "core/SoundManager.h"
#include "pellmoor/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Ads.h"

namespace pellmoor {

void BootManager::OnStart() {
  SecurePrefs::InstallKeys();
  AdService::Current().Initialize(!settings::kPaidEdition, settings::kAdGameId);
  // Making the sound manager loads the bank (SoundManager::LoadSounds); it then lives across every later
  // scene, so no later scene loads the sounds again.
  if (!SoundManager::Instance()) log::Warning("boot: no sound manager could be made");
  GetEngine().Scenes().Load("MenuScene");
}

}  // namespace pellmoor
