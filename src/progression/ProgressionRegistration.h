// Registers the component types of progression (the shop and its tabs, the artifact window) with the
// type registry and installs its side of the run's links (the shop, the artifacts). Safe to call more
// than once.
#pragma once

namespace pellmoor {

void RegisterProgressionTypes();

}  // namespace pellmoor
