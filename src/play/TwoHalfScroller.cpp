/*
 * Reads the two halves and the speed from the scene file and keeps the strip closed as it moves.
 */
#include "play/TwoHalfScroller.h"

#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/ui/Widget.h"

namespace pellmoor {

void TwoHalfScroller::Configure(const Props& props) {
  CheckPropertyKeys(props, {keys_[0], keys_[1], "scrollSpeed"});
  for (int i = 0; i < 2; ++i)
    if (props.Has(keys_[i])) halves_[i] = props.Object(keys_[i]);
  scrollSpeed = props.Float("scrollSpeed", scrollSpeed);
}

// Needs both halves set. With a width of 100, halves at -103 and -3 become 97 and -3. The second
// check reads the first half's new place.
void TwoHalfScroller::Leapfrog(float width) {
  SceneObject* a = halves_[0];
  SceneObject* b = halves_[1];
  if (a->LocalPosition().x < -width) {
    Vec3 p = a->LocalPosition();
    p.x = b->LocalPosition().x + width;
    a->SetLocalPosition(p);
  }
  if (b->LocalPosition().x < -width) {
    Vec3 p = b->LocalPosition();
    p.x = a->LocalPosition().x + width;
    b->SetLocalPosition(p);
  }
}

}  // namespace pellmoor
