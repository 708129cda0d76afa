// Registers the component types of progression with the type registry and installs its side of the
// run's links (the artifacts). Safe to call more than once.
#pragma once

namespace pellmoor {

void RegisterProgressionTypes();

}  // namespace pellmoor
