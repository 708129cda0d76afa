// Registers every component type of combat with the type registry, so scene files can name them and bind
// their operations, and installs combat's side of the run's links. Safe to call more than once.
#pragma once

namespace pellmoor {

void RegisterCombatTypes();

}  // namespace pellmoor
