// Two small components of the sample scene: a texture that scrolls (a ground strip) and a falling object
// that starts again at the top once it has left the screen.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pellmoor {

class QuadRenderer;

// Moves the texture offset of the object's QuadRenderer by `speed` picture sizes a second (game time).
class TextureScroll : public Component {
 public:
  Vec2 speed{0.5f, 0};
  void Configure(const Props& props) override;
  void OnStart() override;
  void OnFrame(float step) override;

 private:
  QuadRenderer* quad_ = nullptr;
};

// Puts the object back at `top` (world units) with its rigid body at rest once it falls below `bottom`.
class FallAgain : public Component {
 public:
  float top = 1.2f;
  float bottom = -1.2f;
  void Configure(const Props& props) override;
  void OnFixedStep(float step) override;
};

void RegisterSampleTypes();

}  // namespace pellmoor
