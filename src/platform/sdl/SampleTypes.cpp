/*
 * Scrolls a quad's texture with game time and returns fallen objects to the top;
 * RegisterSampleTypes makes both known to the registry by name.
 */
#include "platform/sdl/SampleTypes.h"

#include <cmath>

#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Props.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Render.h"

namespace pellmoor {

void TextureScroll::Configure(const Props& props) {
  speed = props.Vector("speed", {speed.x, speed.y, 0}).XY();
}

// Looked up once; without a QuadRenderer the pointer stays null and OnFrame does nothing.
void TextureScroll::OnStart() { quad_ = Object().Get<QuadRenderer>(); }

void TextureScroll::OnFrame(float step) {
  if (!quad_) return;
  Vec2& o = quad_->textureOffset;
  o += speed * step;
  // Kept in 0..1 so that a long run does not lose precision.
  o.x -= std::floor(o.x);
  // Floor also handles scrolling backwards: -0.25 minus -1 gives 0.75.
  o.y -= std::floor(o.y);
}

void FallAgain::Configure(const Props& props) {
  top = props.Float("top", top);
  bottom = props.Float("bottom", bottom);
}

void FallAgain::OnFixedStep(float) {
  SceneObject& o = Object();
  Vec3 p = o.Position();
  if (p.y >= bottom) return;
  p.y = top;
  o.SetPosition(p);
  // Otherwise the speed gained in the last fall would carry into the next.
  if (auto* body = o.Get<RigidBody>()) body->velocity = {};
}

void RegisterSampleTypes() {
  auto& r = TypeRegistry::Get();
  r.Add<TextureScroll>("TextureScroll");
  r.Add<FallAgain>("FallAgain");
}

}  // namespace pellmoor
