// Combat's side of the run's links (play/RunLinks.h): the scene's hero, its monsters and its launcher as
// the run sees them. RegisterCombatTypes installs them.
#pragma once

namespace pellmoor {

void InstallFighterLinks();

}  // namespace pellmoor
