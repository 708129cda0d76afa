// A textured layer whose picture slides inside its quad (clouds, water, far hills): the texture offset
// advances at a fixed rate while the world moves.
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pellmoor {

class Drawable;

class UVScroll : public Component {
 public:
  static void Describe(TypeBuilder<UVScroll>& b);

  int materialIndex = 0;       // the layer's renderer has one material; another index scrolls nothing
  Vec2 uvAnimationRate{1, 0};  // offset change per second
  std::string textureName = "mainTexture";
  Vec2 uvOffset{0, 0};
  Vec2 speed{0, 0};  // last frame's offset change
  float distance = 0;
  float moveUnitDistance = 0;

  // Width of the renderer's bounds (world units) times the x rate.
  float GetSpeed() const;
  float GetSpeedRate() const { return uvAnimationRate.x; }
  void SetSpeed(float x) { uvAnimationRate.x = x; }
  int GetDistance() const { return static_cast<int>(distance); }
  float GetUnitDistance() const;

  void Advance(float step);

  void Configure(const Props& props) override;
  void OnStart() override;
  void OnLateFrame(float step) override;

 private:
  float BoundsWidth() const;
  void WriteOffset();
  Drawable* renderer_ = nullptr;
};

}  // namespace pellmoor
