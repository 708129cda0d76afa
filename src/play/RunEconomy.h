// The run's economy, on the controller's object ("RunEconomy"): gold held and acquired, spending gold,
// gems and keys, the score and the stage's high score, the three combo counters, the floating damage
// numbers and messages, and the grade. The values live in the controller's RunState; the rules of what
// changes and how a text looks are the pure functions of Economy.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "play/TextLayout.h"

namespace pellmoor {

class GameManager;
struct RunState;

class RunEconomy : public Component {
 public:
  static void Describe(TypeBuilder<RunEconomy>& b);

  void Configure(const Props& props) override;

  // --- Gold ------------------------------------------------------------------------------------------
  void AddGold(std::int64_t amount);
  void AddAcquiredGold(std::int64_t gold);
  void SetHaveGold(std::int64_t amount);
  bool SpendMoney(std::int64_t price);
  bool CheckMoney(std::int64_t money) const;
  void ShowNoGoldMessage();
  bool SpendGem(int amount);
  bool SpendKey(int amount);
  void SaveGold();
  void SaveAcquiredGold();

  // --- Score -----------------------------------------------------------------------------------------
  void AddScore(int amount, Vec3 position);
  void SaveHighscore();
  void LoadHighscore();
  void UpdateScore();

  // --- Combos ----------------------------------------------------------------------------------------
  // Decoration breaks: one more within 0.5 s of the last break, else 1.
  int GetDecoDropRate();
  // The kill chain: one more when this kill is within 1 s of the previous one, else 1.
  int GetMonsterKillCount();
  int GetMonsterHitCount();
  // A monster was hit: the hit combo label over it; the combo scores 1 s after the last hit.
  void DisplayHitCombo(SceneObject* objTrans);
  void DisappearHitCount();

  // --- Floating texts and the grade ------------------------------------------------------------------
  // A floating damage number over `target` (the hero or a monster).
  void PickupDamage(int dmg, SceneObject* target, bool bCritical, bool bReturn);
  void PickupMessage(std::string_view text, Vec3 position, int type, float seconds);
  void DisplayError(std::string_view data, float time, int type);
  std::string GetGrade() const;
  void LoadGradeCount();

 private:
  GameManager* game_ = nullptr;  // the controller beside it; a scene without one is refused
  RunState* run_ = nullptr;      // the controller's run values
  bool hitLabelShown_ = false;
  FloatingTextLayout textLayout_;  // where the fight's floating texts start
};

}  // namespace pellmoor
