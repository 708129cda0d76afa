#include "play/MapManager.h"

#include "platform/engine/Object.h"
#include "play/WorldScroll.h"

namespace pellmoor {

MapManager* MapManager::instance_ = nullptr;

MapManager::~MapManager() {
  if (instance_ == this) instance_ = nullptr;
}

void MapManager::OnFrame(float step) {
  // The menu has no play controller and its background always drifts; in play it stops with the world
  // and while the game is paused.
  if (WorldScrolls(/*stopWhenPaused=*/true)) Scroll(step);
}

void MapManager::Scroll(float step) {
  SceneObject* m1 = First();
  SceneObject* m2 = Second();
  if (!m1 || !m2) return;
  const float width = m1->LocalScale().x;
  SceneObject* leader = m1->LocalPosition().x < m2->LocalPosition().x ? m1 : m2;
  SceneObject* follower = leader == m1 ? m2 : m1;
  // The halves stand upright and unturned in the scene, so the world's way is their negative x axis.
  leader->Translate({-scrollSpeed * step, 0, 0}, Space::Self);
  const Vec3 lead = leader->LocalPosition();
  follower->SetLocalPosition({lead.x + width, lead.y, lead.z});
  Leapfrog(width);
}

}  // namespace pellmoor
