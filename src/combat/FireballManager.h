// The Sorcerer's fireball: a pooled object that flies toward the monsters at 3 world units per second and
// goes back to its pool when it hits a monster, a decoration or a boss projectile, or when it leaves the
// field at local x 700. It goes back once per launch, however many contacts its last frame brings.
#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace pellmoor {

enum class FireballState : std::uint8_t { READY = 0, MOVE = 1 };

class FireballManager : public Component {
 public:
  static constexpr float kSpeed = 3;  // world units per second
  static constexpr float kLeaveX = 700;

  static void Describe(TypeBuilder<FireballManager>& b);

  void OnActivate() override;
  void OnFrame(float step) override;
  void OnTrigger(SceneObject& other) override;

  void SetState(FireballState s) { fireballState = s; }
  FireballState GetState() const { return fireballState; }
  void UpdateSpeed() {}
  // Back into the fireball pool on the next frame; a second call before then does nothing.
  void DeactiveFireball();
  bool IsReleasing() const { return releasing_; }

  FireballState fireballState = FireballState::READY;

 private:
  Routine Release();
  bool releasing_ = false;
};

}  // namespace pellmoor
