// The princess ("Princess" of the play scene), shown only in the real ending: she flaps between two
// pictures, jumps for joy with hearts rising every 1.4 s, and after 5 s the ending screen opens; a second
// later it can be tapped away. HeartManager relays the end of the heart's rise to her.
#pragma once
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Render.h"

namespace pellmoor {

class Animator;
class Drawable;

class PrincessManager : public Component {
 public:
  static void Describe(TypeBuilder<PrincessManager>& b);

  static constexpr float kHeartEvery = 1.4f;
  static constexpr float kEndingAfter = 5;
  static constexpr float kTouchAfter = 1;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame(float step) override;

  void Jump();
  void DisableHeart();
  // The hearts stop, the ending screen opens and a second later it takes a tap.
  void EndGame();
  void RiseHeart();

  std::array<PictureId, 2> aniTexture{};
  float aniSpeed = 0.3f;
  float delayTime = 0;
  int aniKey = 0;
  SceneObject* objHeart1 = nullptr;
  SceneObject* objHeart2 = nullptr;  // a second heart of the scene, not used

 private:
  Animator* animator_ = nullptr;
  Drawable* body_ = nullptr;
};

// On the heart: the end of its rise tells the princess.
class HeartManager : public Component {
 public:
  static void Describe(TypeBuilder<HeartManager>& b);
  void DisableHeart();
};

}  // namespace pellmoor
