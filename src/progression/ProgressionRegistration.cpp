#include "progression/ProgressionRegistration.h"

#include "platform/engine/Registry.h"
#include "play/RunLinks.h"
#include "progression/ArtifactKeeper.h"
#include "progression/ArtifactWindow.h"

namespace pellmoor {

void RegisterProgressionTypes() {
  auto& r = TypeRegistry::Get();
  r.Add<ArtifactEquipManager>("ArtifactEquipManager");
  r.Add<ArtifactTooltip>("ArtifactTooltip");
  runlinks::InstallArtifacts(&ArtifactKeeper::Get());
}

}  // namespace pellmoor
