#include "play/LandManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/engine/Scene.h"
#include "play/WorldScroll.h"

namespace pellmoor {

void LandManager::Describe(TypeBuilder<LandManager>&) {}

void LandManager::Configure(const Props& props) {
  if (props.Has("Land1")) Land1 = props.Object("Land1");
  if (props.Has("Land2")) Land2 = props.Object("Land2");
  scrollSpeed = props.Float("scrollSpeed", scrollSpeed);
}

void LandManager::OnFrame(float step) {
  if (WorldScrolls()) Scroll(step);
}

void LandManager::Scroll(float step) {
  if (!Land1 || !Land2) return;
  const Vec3 delta{-scrollSpeed * step, 0, 0};
  Land1->Translate(delta, Space::World);
  Land2->Translate(delta, Space::World);
  // The strip that has fully left on the left goes right behind the other one.
  if (Land1->LocalPosition().x < -kStripWidth) {
    Vec3 p = Land1->LocalPosition();
    p.x = Land2->LocalPosition().x + kStripWidth;
    Land1->SetLocalPosition(p);
  }
  if (Land2->LocalPosition().x < -kStripWidth) {
    Vec3 p = Land2->LocalPosition();
    p.x = Land1->LocalPosition().x + kStripWidth;
    Land2->SetLocalPosition(p);
  }
}

float GroundScrollSpeed() {
  if (!Engine::HasCurrent()) return 1;
  Scene* scene = Engine::Current().Scenes().Active();
  SceneObject* o = scene ? scene->Find("LandManager") : nullptr;
  LandManager* land = o ? o->Get<LandManager>() : nullptr;
  return land ? land->scrollSpeed : 1;
}

}  // namespace pellmoor
