// Registers every component type of the play scene with the type registry, so scene files can name them
// and bind their operations ("GameManager.OpenShop"). Safe to call more than once.
#pragma once

namespace pellmoor {

void RegisterPlayTypes();

}  // namespace pellmoor
