// Registers the front end's component types (boot, menu, version label) with the scene file registry.
#pragma once

namespace pellmoor {

void RegisterFrontendTypes();

}  // namespace pellmoor
