// The angel ("Angel" of the play scene): now and then she flies across the screen along one of four
// animated paths, flapping between two pictures. A touch (or the pad's confirm with the shoulder button she
// asks for) gives gold, gems, a key or potions; in a boss fight the third touch of a pass hands over a
// meteor, the one thing that stuns the Horned Demon. She is reset to the right edge at the end of each pass.
#pragma once
#include <array>
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Render.h"

namespace pellmoor {

class Animator;
class Drawable;
class Random;

// The gold of one touch: a random amount from trunc(d / 2) + 1 to trunc(1.5 d), both included, cut to its
// two leading digits from 1000 on.
std::int64_t AngelGold(int dropMoney, Random& random);
// 12345 -> 12000, 4499 -> 4400; below 1000 the amount stays as it is.
std::int64_t KeepTwoLeadingDigits(std::int64_t gold);

// Lets the run call for the angel (the spawner's roll, the Horned Demon); combat's registration installs it.
void InstallAngelLink();

class AngelManager : public Component {
 public:
  static AngelManager* Instance() { return instance_; }
  static void Describe(TypeBuilder<AngelManager>& b);

  static constexpr float kPassEndX = -700;
  static constexpr Vec3 kRestPosition{760, -6, 0};
  static constexpr float kPathSpeed = 0.9f, kSlowSpeed = 0.4f, kHurrySpeed = 1.5f;
  static constexpr int kSlowChance = 1;
  static constexpr int kBossRewardTouch = 3;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame(float step) override;
  void OnDestroy() override;
  void OnPress(bool isDown) override;

  // Starts a pass along a random one of the four paths.
  void Appear();
  void ActiveSpeed(float s);
  void AngelButtonOK();
  bool IsCorrectButton(int type) const { return type == typeButton; }
  void ActiveTutorial() {}
  // A path is playing, so a touch counts.
  bool Flying() const;

  // Touches that took a reward during the current appearance; 0 again when she leaves the screen.
  int TouchesThisAppearance() const { return touchesThisAppearance_; }

  // Counted over the whole process, for the run report.
  struct Tally {
    int seen = 0;     // passes started
    int touched = 0;  // touches that took a reward
    int bossRewards = 0;
  };
  static Tally& Counts();

  std::array<PictureId, 2> aniTexture{};
  float aniSpeed = 0.3f;
  float delayTime = 0;
  int aniKey = 0;
  int typeButton = 1;  // 1 left shoulder, 2 right
  SceneObject* LBButton = nullptr;
  SceneObject* RBButton = nullptr;
  int iCounter = 0;

 private:
  void Take();
  void Reward();
  void BossReward();
  void EndPass();
  void ShowHint(int type);

  static AngelManager* instance_;
  Animator* animator_ = nullptr;
  Drawable* body_ = nullptr;
  int touchesThisAppearance_ = 0;
};

}  // namespace pellmoor
