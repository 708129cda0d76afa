#include "frontend/BootManager.h"

#include "core/SecurePrefs.h"
#include "core/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "progression/AdManager.h"

namespace pellmoor {

void BootManager::OnStart() {
  SecurePrefs::InstallKeys();
  if (AdManager* ads = AdManager::Instance()) ads->Initialize();
  // Making the sound manager loads the bank (SoundManager::LoadSounds); it then lives across every later
  // scene, so no later scene loads the sounds again.
  if (!SoundManager::Instance()) log::Warning("boot: no sound manager could be made");
  GetEngine().Scenes().Load("MenuScene");
}

}  // namespace pellmoor
