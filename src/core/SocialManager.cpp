/*
 * Passes scores, leaderboard screens and achievements from the game to the current platform's game
 * services, and drops these requests while nobody is signed in. The single instance is made on
 * first use and starts the sign-in at once. Achievement checks compare a count or saved values
 * with what is required and meet in UnlockAchievementAt, which turns a position into an id for
 * UnlockAchievement to report. Latches keep an achievement from being reported over and over.
 */
#include "core/SocialManager.h"

#include <memory>

#include "core/AchievementsManager.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "pellmoor/Settings.h"
#include "platform/engine/Log.h"
#include "platform/services/GameServices.h"

namespace pellmoor {

namespace {
std::unique_ptr<SocialManager> g_social;

// The slot prefix of the run: the play scene's counters know it; otherwise the slot the menu handed over.
std::string SlotPrefixNow() {
  if (const AchievementsManager* am = AchievementsManager::Instance(); am && !am->saveTempString.empty())
    return am->saveTempString;
  return prefkeys::SlotPrefix(SecurePrefs::GetInt(prefkeys::kSlotPos, 0));
}
}  // namespace

SocialManager& SocialManager::Instance() {
  if (!g_social) {
    g_social.reset(new SocialManager());
    // The pointer is set before the sign-in starts, so a call to Instance() made during it finds
    // this object instead of building a second one.
    g_social->Authenticate();
  }
  return *g_social;
}

void SocialManager::DestroyInstance() { g_social.reset(); }

GameServices& SocialManager::Platform() const { return GameServices::Current(); }

void SocialManager::Authenticate() {
  GameServices& platform = Platform();
  if (platform.SignedIn() || mAuthenticating) {
    log::Warning("Ignoring repeated call to Authenticate().");
    return;
  }
  platform.SetDefaultBoard(settings::kBoardHighscore);
  // Set before SignIn, because a callback that runs at once clears the flag and a later assignment
  // would leave it stuck at true.
  mAuthenticating = true;
  platform.SignIn([this](bool ok) {
    mAuthenticating = false;
    if (ok)
      log::Info("Login successful!");
    else
      log::Warning("game services: the sign-in failed");
  });
}

bool SocialManager::Authenticated() const { return Platform().SignedIn(); }

void SocialManager::PostToLeaderboardHighscore(std::int64_t score, int /*type*/) {
  if (!Authenticated()) return;
  Platform().ReportScore(settings::kBoardHighscore, score, {});
}

void SocialManager::PostToLeaderboardCleartime(std::int64_t milliseconds) {
  if (!Authenticated()) return;
  Platform().ReportScore(settings::kBoardCleartime, milliseconds, {});
}

void SocialManager::ShowRanking() {
  if (!Authenticated()) return;
  Platform().ShowLeaderboardUI();
}

void SocialManager::ShowAchievementsUI() {
  if (!Authenticated()) return;
  Platform().ShowAchievementsUI();
}

void SocialManager::UnlockAchievement(std::string_view id) {
  // Signed out, nothing is kept: the achievement is reported again when its condition next comes while
  // signed in.
  if (!Authenticated() || id.empty()) return;
  Platform().ReportProgress(id, 100, {});
  // Reached only when signed in, so the manager is not told of an achievement that was never
  // reported.
  if (AchievementsManager* am = AchievementsManager::Instance()) am->SetAchievements(id);
}

void SocialManager::UnlockAchievementAt(int position) {
  if (!Authenticated()) return;
  const AchievementsManager* am = AchievementsManager::Instance();
  // A position out of range gets no bit: it can't count as already reported, and it leaves
  // reported_ unchanged.
  const std::uint32_t bit = position >= 0 && position < kAchievementCount ? 1u << position : 0;
  // The bit alone does not stop a report; the current manager must also have the achievement
  // unlocked. After a change to a manager without it, or with no manager at all, it is reported
  // again.
  if ((reported_ & bit) != 0 && am && am->IsUnlocked(position)) return;
  UnlockAchievement(AchievementKey(position));
  reported_ |= bit;
}

void SocialManager::Check(const ThresholdTable& table, int n) {
  // The shorter of the two lists sets the end, so a position without a requirement is skipped.
  for (std::size_t i = 0; i < table.positions.size() && i < table.required.size(); ++i) {
    // With requirements 5 and 10, a count of 12 meets both under the "at least" comparison and
    // neither under Equal, which needs the exact count at the moment of the call.
    const bool due = table.compare == Compare::Equal ? n == table.required[i] : n >= table.required[i];
    if (due) UnlockAchievementAt(table.positions[i]);
  }
}

void SocialManager::UnlockProgressArtifactMasterAchievement() {
  const std::string prefix = SlotPrefixNow();
  int sum = 0;
  for (std::string_view level : prefkeys::slot::kArtifactLevels)
    sum += SecurePrefs::GetInt(prefkeys::SlotKey(prefix, level), 0);
  // The levels of all 20 artifacts must add up to exactly this total; a level that is missing or
  // fails its digest counts as 0.
  if (sum == Achievements::ArtifactMasterLevels) UnlockAchievementAt(Achievements::ArtifactMaster);
}

void SocialManager::UnlockProgressBeginningAchievement() {
  if (SecurePrefs::GetInt(prefkeys::SlotKey(SlotPrefixNow(), prefkeys::slot::kSaveKingdom), 0) > 0)
    UnlockAchievementAt(Achievements::ItsBeginning);
}

void SocialManager::UnlockProgressMonsterKillAchievements(int n) {
  // The largest first, and each latch only once per run of the application.
  if (n >= Achievements::KillRequired[2] && !bkillMonsterLock3) {
    UnlockAchievementAt(Achievements::ForKill[2]);
    bkillMonsterLock3 = true;
  }
  if (n >= Achievements::KillRequired[1] && !bkillMonsterLock2) {
    UnlockAchievementAt(Achievements::ForKill[1]);
    bkillMonsterLock2 = true;
  }
  if (n >= Achievements::KillRequired[0] && !bkillMonsterLock1) {
    UnlockAchievementAt(Achievements::ForKill[0]);
    bkillMonsterLock1 = true;
  }
}

}  // namespace pellmoor
