#include "core/PrefKeys.h"

namespace pellmoor::prefkeys {

const slot::Equipment* slot::FindEquipment(std::string_view item) {
  for (const Equipment& equipment : kEquipment) {
    if (equipment.item == item) return &equipment;
  }
  return nullptr;
}

std::string SlotPrefix(int slot) { return "Slot" + std::to_string(slot) + "_"; }

std::string SlotKey(std::string_view prefix, std::string_view name) {
  std::string key;
  key.reserve(prefix.size() + name.size());
  key.append(prefix).append(name);
  return key;
}

std::string SlotKey(int slot, std::string_view name) { return SlotKey(SlotPrefix(slot), name); }

std::string StageKey(std::string_view prefix, int stageNumber, std::string_view name) {
  std::string key(prefix);
  key.append(std::to_string(stageNumber)).append(name);
  return key;
}

std::string StageHighscoreKey(std::string_view prefix, int stageIndex) {
  return StageKey(prefix, stageIndex + 1, stage::kHighscore);
}

std::string RetryCountKey(std::string_view prefix, int stageIndex) {
  return StageKey(prefix, stageIndex, stage::kRetryCount);
}

std::string CallBossKey(std::string_view prefix, int stageIndex) {
  return StageKey(prefix, stageIndex, stage::kCallBoss);
}

std::string_view ArtifactLevelName(int artifactNumber) {
  if (artifactNumber < 1 || artifactNumber > kArtifactCount) return {};
  return slot::kArtifactLevels[static_cast<std::size_t>(artifactNumber - 1)];
}

}  // namespace pellmoor::prefkeys
