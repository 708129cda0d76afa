/*
 * Slides both ground strips left by scrollSpeed times step while the world scrolls, then lets them
 * leapfrog.
 */
#include "play/LandManager.h"

#include "platform/engine/Object.h"
#include "play/WorldScroll.h"

namespace pellmoor {

LandManager* LandManager::instance_ = nullptr;

LandManager::~LandManager() {
  // The check keeps a newer scroller registered when an older one is destroyed after it.
  if (instance_ == this) instance_ = nullptr;
}

void LandManager::OnFrame(float step) {
  if (WorldScrolls()) Scroll(step);
}

void LandManager::Scroll(float step) {
  if (!First() || !Second()) return;
  const Vec3 delta{-scrollSpeed * step, 0, 0};
  First()->Translate(delta, Space::World);
  Second()->Translate(delta, Space::World);
  Leapfrog(kStripWidth);
}

}  // namespace pellmoor
