/*
 * Keeps the play scene's achievement counters and the record of unlocked achievements, with the
 * saved ones stored under the slot's prefix. The dragon, angel and low-health heal counts go to
 * SocialManager as they rise, while the option count is only raised and saved here.
 * SetAchievements writes the unlock marks that IsUnlocked reads.
 */
#include "core/AchievementsManager.h"

#include "core/Achievements.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "core/SocialManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"

namespace pellmoor {

namespace keys = prefkeys;

AchievementsManager* AchievementsManager::instance_ = nullptr;

void AchievementsManager::RegisterType() {
  TypeRegistry::Get().Add<AchievementsManager>("AchievementsManager");
}

void AchievementsManager::OnCreate() {
  instance_ = this;
  // Read at creation, so that reports made by other start-up steps (the artifacts') find the slot.
  saveTempString = keys::SlotPrefix(SecurePrefs::GetInt(keys::kSlotPos, 0));
  // The three loads build their keys from `saveTempString`, so they must come after it is set.
  LoadAchievements();
  LoadKillDragon();
  LoadEnchantCount();
}

void AchievementsManager::OnStart() {
  // Made at the play scene's start, so that the platform is signed in before the first report.
  SocialManager::Instance();
}

void AchievementsManager::OnDestroy() {
  // Another instance may have taken the pointer since, and it must not be cleared by an older one
  // going away.
  if (instance_ == this) instance_ = nullptr;
}

void AchievementsManager::LoadAchievements() {
  achievements = SecurePrefs::GetString(keys::SlotKey(saveTempString, keys::slot::kAchievements),
                                        keys::kDefaultAchievements);
  // A record of another length (hand-edited, or from an older game) is read as far as it goes.
  achievements.resize(keys::kDefaultAchievements.size(), '0');
}

void AchievementsManager::LoadKillDragon() {
  countKillDragon = SecurePrefs::GetInt(keys::SlotKey(saveTempString, keys::slot::kCountKillDragon), 0);
}

void AchievementsManager::LoadEnchantCount() {
  countAddOption = SecurePrefs::GetInt(keys::SlotKey(saveTempString, keys::slot::kCountAddOption), 0);
}

void AchievementsManager::AddKillDragon() {
  ++countKillDragon;
  // The dragon table asks for counts equal to 1, 5 or 10, so each new count is reported; raising
  // it by more than one could step over a threshold.
  SocialManager::Instance().UnlockProgressDragonAchievements(countKillDragon);
  SecurePrefs::SetInt(keys::SlotKey(saveTempString, keys::slot::kCountKillDragon), countKillDragon);
}

void AchievementsManager::AddEnchantCount() {
  ++countAddOption;
  SecurePrefs::SetInt(keys::SlotKey(saveTempString, keys::slot::kCountAddOption), countAddOption);
}

void AchievementsManager::AddTouchAngel() {
  ++countTouchAngel;
  SocialManager::Instance().UnlockProgressAngelAchievements(countTouchAngel);
}

void AchievementsManager::AddDangerHeal() {
  ++countDangerHeal;
  SocialManager::Instance().UnlockProgressCandleAchievements(countDangerHeal);
}

void AchievementsManager::SetAchievements(std::string_view id) {
  const AchievementInfo* info = FindByKey(id);
  if (!info) {
    log::Warning("an achievement the game does not know: " + std::string(id));
    return;
  }
  // In range only once LoadAchievements has sized the record, since the string starts empty.
  achievements[static_cast<std::size_t>(info->position)] = '1';
  SecurePrefs::SetString(keys::SlotKey(saveTempString, keys::slot::kAchievements), achievements);
}

bool AchievementsManager::IsUnlocked(int position) const {
  // A position out of range, or a record not loaded yet, reads as locked.
  return position >= 0 && static_cast<std::size_t>(position) < achievements.size() &&
         achievements[static_cast<std::size_t>(position)] == '1';
}

}  // namespace pellmoor
