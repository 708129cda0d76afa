// The achievement counters of the play scene and the slot's record of unlocked achievements. The dragon
// and option counts are the slot's and saved; the angel touches (per appearance) and the heals at low
// health (per play scene) are not. Gameplay calls the Add operations; SocialManager records unlocks here.
//
// Scene: one object "AchievementsManager" in the play scene. Without it the counting calls are skipped.
#pragma once
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace pellmoor {

class AchievementsManager : public Component {
 public:
  static AchievementsManager* Instance() { return instance_; }
  static void RegisterType();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void AddKillDragon();
  void AddEnchantCount();
  void AddTouchAngel();
  void InitTouchAngel() { countTouchAngel = 0; }
  void AddDangerHeal();
  void LoadAchievements();
  void LoadKillDragon();
  void LoadEnchantCount();
  // Sets the unlocked mark at the position of the platform identifier `id` and saves the record.
  void SetAchievements(std::string_view id);
  // Whether the record marks the achievement at `position` (0..24).
  bool IsUnlocked(int position) const;

  std::string achievements;  // 25 characters, "1" where unlocked
  int countKillDragon = 0;
  int countAddOption = 0;
  int countTouchAngel = 0;
  int countDangerHeal = 0;
  std::string saveTempString;  // the slot prefix

 private:
  static AchievementsManager* instance_;
};

}  // namespace pellmoor
