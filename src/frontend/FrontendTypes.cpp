#include "frontend/FrontendTypes.h"

#include "combat/CombatRegistration.h"
#include "frontend/BootManager.h"
#include "frontend/MainMenuManager.h"
#include "frontend/OptionManager.h"
#include "frontend/PlayPad.h"
#include "frontend/ServicesScreens.h"
#include "frontend/VersionInfo.h"
#include "platform/engine/Registry.h"
#include "play/PlayTypes.h"
#include "progression/ProgressionRegistration.h"

namespace pellmoor {

void RegisterFrontendTypes() {
  // The menu hands over to the play scene, so its types come with the front end's.
  RegisterPlayTypes();
  RegisterCombatTypes();
  RegisterProgressionTypes();
  auto& r = TypeRegistry::Get();
  r.Add<BootManager>("BootManager");
  r.Add<MainMenuManager>("MainMenuManager");
  r.Add<PlayPad>("PlayPad");
  r.Add<VersionInfo>("VersionInfo");
  r.Add<OptionManager>("OptionManager");
  r.Add<ServicesScreens>("ServicesScreens");
}

}  // namespace pellmoor
