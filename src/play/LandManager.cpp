#include "play/LandManager.h"

#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/ui/Widget.h"
#include "play/WorldScroll.h"

namespace pellmoor {

LandManager* LandManager::instance_ = nullptr;

void LandManager::Describe(TypeBuilder<LandManager>&) {}

LandManager::~LandManager() {
  if (instance_ == this) instance_ = nullptr;
}

void LandManager::Configure(const Props& props) {
  CheckPropertyKeys(props, {"Land1", "Land2", "scrollSpeed"});
  if (props.Has("Land1")) Land1 = props.Object("Land1");
  if (props.Has("Land2")) Land2 = props.Object("Land2");
  scrollSpeed = props.Float("scrollSpeed", scrollSpeed);
}

void LandManager::OnCreate() { instance_ = this; }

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

}  // namespace pellmoor
