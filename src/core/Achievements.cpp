/*
 * Finds achievements in the constant table by enum value, record position or platform identifier.
 * The results refer into that table, so they stay valid for the whole run.
 */
#include "core/Achievements.h"

#include "pellmoor/Settings.h"

namespace pellmoor {

const AchievementInfo& InfoOf(Achievement a) { return kAchievementTable[static_cast<std::size_t>(a)]; }

const AchievementInfo* AtPosition(int position) {
  for (const AchievementInfo& info : kAchievementTable)
    if (info.position == position) return &info;
  return nullptr;
}

std::string AchievementKey(int position) {
  const AchievementInfo* info = AtPosition(position);
  return info ? std::string(settings::kAchievementIdPrefix) + std::string(info->name) : std::string();
}

const AchievementInfo* FindByKey(std::string_view key) {
  const std::string_view prefix = settings::kAchievementIdPrefix;
  // A key shorter than the prefix just compares unequal here, which keeps the next substr within
  // range.
  if (key.substr(0, prefix.size()) != prefix) return nullptr;
  const std::string_view name = key.substr(prefix.size());
  for (const AchievementInfo& info : kAchievementTable)
    if (info.name == name) return &info;
  return nullptr;
}

}  // namespace pellmoor
