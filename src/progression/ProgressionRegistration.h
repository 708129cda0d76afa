// Registers every component type of progression (the shop and its tabs) with the type registry and
// installs the shop's side of the run's links. Safe to call more than once.
#pragma once

namespace pellmoor {

void RegisterProgressionTypes();

}  // namespace pellmoor
