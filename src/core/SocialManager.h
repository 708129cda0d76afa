// The game's side of the game-services platform: sign-in, the achievement reports and the two
// leaderboards. Gameplay hands it counts; it decides from the threshold tables which achievement is due and
// reports it, and records the unlock in the slot's record (AchievementsManager). One instance lives for the
// whole run of the application, made on first use and signed in then; everything it would send is skipped
// while the player is signed out, and a failed report is not retried.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Achievements.h"

namespace pellmoor {

class GameServices;

class SocialManager {
 public:
  // Made (and signed in) on first use.
  static SocialManager& Instance();
  // Forgets the instance: the application quits (and tests start afresh). The latches go with it.
  static void DestroyInstance();

  // Signs in; a repeated call while signed in or signing in only logs a warning.
  void Authenticate();
  bool Authenticated() const;

  void PostToLeaderboardHighscore(std::int64_t score, int type);
  void PostToLeaderboardCleartime(std::int64_t milliseconds);
  void ShowRanking();
  void ShowAchievementsUI();

  // When signed in: reports the achievement as complete and records it locally.
  void UnlockAchievement(std::string_view id);
  void UnlockAchievementAt(int position);

  void UnlockProgressDragonAchievements(int n) { Check(Achievements::Dragon, n); }
  void UnlockProgressArtifactAchievements(int n) { Check(Achievements::Artifact, n); }
  // Unlocks when the slot's twenty artifact levels add up to 200.
  void UnlockProgressArtifactMasterAchievement();
  void UnlockProgressOptionAchievements(int n) { Check(Achievements::Option, n); }
  void UnlockProgressBeginningAchievement();
  void UnlockProgressNewbiegAchievement() { UnlockAchievementAt(Achievements::Newbie); }
  void UnlockProgressPrincessAchievement() { UnlockAchievementAt(Achievements::Princess); }
  void UnlockProgressWelldoneAchievement() { UnlockAchievementAt(Achievements::Welldone); }
  void UnlockProgressAirAchievements(int n) { Check(Achievements::Air, n); }
  void UnlockProgressMonsterKillAchievements(int n);
  void UnlockProgressAngelAchievements(int n) { Check(Achievements::Angel, n); }
  void UnlockProgressCandleAchievements(int n) { Check(Achievements::Candle, n); }
  void UnlockProgressNotAfraidAchievement() { UnlockAchievementAt(Achievements::NotAfraid); }
  void UnlockProgressRichAchievement() { UnlockAchievementAt(Achievements::Rich); }
  void UnlockProgressMilionAchievement() { UnlockAchievementAt(Achievements::Million); }

  bool mAuthenticating = false;
  // Each monster-kill achievement is reported at most once while the application runs.
  bool bkillMonsterLock1 = false, bkillMonsterLock2 = false, bkillMonsterLock3 = false;

 private:
  SocialManager() = default;
  void Check(const ThresholdTable& table, int n);
  // Positions reported in this run; one already in the slot's record as well is not sent again, so a
  // combo that keeps reaching its threshold costs nothing in play.
  std::uint32_t reported_ = 0;
  GameServices& Platform() const;
};

}  // namespace pellmoor
