// What the play scene reports, for scenario tests that look at the run from outside: a line of the run
// report, and its "state" read back as the controller's state.
#pragma once
#include <string>

#include "platform/engine/Engine.h"
#include "play/GameManager.h"

namespace pellmoor::testing {

// One line of the run report as it stands now; null when no part of the scene writes it.
inline nlohmann::json Reported(Engine& engine, const char* key) {
  return engine.Report().Build().value(key, nlohmann::json());
}

inline GameState ReportedState(Engine& engine) {
  const std::string name = engine.Report().Build()["state"].get<std::string>();
  for (int s = 0; s <= static_cast<int>(GameState::CLEAR); ++s)
    if (GameStateName(static_cast<GameState>(s)) == name) return static_cast<GameState>(s);
  ADD_FAILURE() << "the run report names no state: " << name;
  return GameState::PLAY;
}

}  // namespace pellmoor::testing
