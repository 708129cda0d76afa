// Registers the component types of play (the controller, the world, pick-ups, effects) with the type
// registry, so scene files can name them and bind their operations ("GameManager.OpenShop"). Safe to call
// more than once. Combat registers its own (combat/CombatRegistration.h).
#pragma once

namespace pellmoor {

void RegisterPlayTypes();

}  // namespace pellmoor
