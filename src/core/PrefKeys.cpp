/*
 * Builds the texts of saved-state keys by joining a slot prefix, an optional stage number and a
 * name into a KeyText, and looks up names in constant tables. The stage helpers all go through
 * StageKey, which leaves each of them to settle only how its stage is numbered.
 */
#include "core/PrefKeys.h"

#include <algorithm>
#include <charconv>

namespace pellmoor::prefkeys {

const slot::Equipment* slot::FindEquipment(std::string_view item) {
  for (const Equipment& equipment : kEquipment) {
    if (equipment.item == item) return &equipment;
  }
  return nullptr;
}

KeyText::KeyText(std::string_view a, std::string_view b, std::string_view c) {
  Append(a);
  Append(b);
  Append(c);
}

void KeyText::Append(std::string_view part) {
  if (part.empty()) return;
  // Once long_ has text it holds the whole key, so every later part must go there too, even one
  // that would fit the buffer.
  if (long_.empty() && size_ + part.size() <= kInline) {
    std::copy(part.begin(), part.end(), inline_.begin() + size_);
    size_ = static_cast<std::uint8_t>(size_ + part.size());
    return;
  }
  if (long_.empty()) long_.assign(inline_.data(), size_);
  long_.append(part);
}

std::string SlotPrefix(int slot) { return "Slot" + std::to_string(slot) + "_"; }

KeyText SlotKey(std::string_view prefix, std::string_view name) { return {prefix, name}; }

KeyText SlotKey(int slot, std::string_view name) { return SlotKey(SlotPrefix(slot), name); }

KeyText StageKey(std::string_view prefix, int stageNumber, std::string_view name) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, stageNumber).ptr;
  return {prefix, std::string_view(digits, static_cast<std::size_t>(end - digits)), name};
}

KeyText StageHighscoreKey(std::string_view prefix, int stageIndex) {
  // Stage index 0 in slot 0 gives "Slot0_1highscore", while its retry count is under
  // "Slot0_0retryCount".
  return StageKey(prefix, stageIndex + 1, stage::kHighscore);
}

KeyText RetryCountKey(std::string_view prefix, int stageIndex) {
  return StageKey(prefix, stageIndex, stage::kRetryCount);
}

KeyText CallBossKey(std::string_view prefix, int stageIndex) {
  return StageKey(prefix, stageIndex, stage::kCallBoss);
}

std::string_view ArtifactLevelName(int artifactNumber) {
  if (artifactNumber < 1 || artifactNumber > kArtifactCount) return {};
  // Number 1 reads element 0 and number 20 reads element 19.
  return slot::kArtifactLevels[static_cast<std::size_t>(artifactNumber - 1)];
}

}  // namespace pellmoor::prefkeys
