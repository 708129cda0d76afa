#include "progression/ProgressionRegistration.h"

#include "play/RunLinks.h"
#include "progression/ArtifactKeeper.h"

namespace pellmoor {

void RegisterProgressionTypes() { runlinks::InstallArtifacts(&ArtifactKeeper::Get()); }

}  // namespace pellmoor
