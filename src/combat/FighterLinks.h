// Combat's side of the run's links (play/RunLinks.h): the scene's hero and its monsters as the run sees
// them. RegisterCombatTypes installs them.
#pragma once

namespace pellmoor {

void InstallFighterLinks();

}  // namespace pellmoor
