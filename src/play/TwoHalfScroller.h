// What the ground and the background scrollers share: two halves of one endless strip, named in the scene
// file, and a speed in world units per second. A half that has fully left on the left goes right behind
// the other, so the strip never ends. How the halves move is each scroller's own.
#pragma once
#include <string_view>

#include "platform/engine/Component.h"

namespace pellmoor {

class TwoHalfScroller : public Component {
 public:
  void Configure(const Props& props) override;

  float GetSpeed() const { return scrollSpeed; }
  void SetSpeed(float x) { scrollSpeed = x; }
  SceneObject* First() const { return halves_[0]; }
  SceneObject* Second() const { return halves_[1]; }

  float scrollSpeed;

 protected:
  // `firstKey` and `secondKey` are the scene file's names of the two halves.
  TwoHalfScroller(std::string_view firstKey, std::string_view secondKey, float speed)
      : scrollSpeed(speed), keys_{firstKey, secondKey} {}
  // The half that has gone further left than `width` goes to `width` right of the other.
  void Leapfrog(float width);

  SceneObject* halves_[2] = {nullptr, nullptr};

 private:
  std::string_view keys_[2];
};

}  // namespace pellmoor
