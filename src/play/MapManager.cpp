#include "play/MapManager.h"

#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/ui/Widget.h"
#include "play/WorldScroll.h"

namespace pellmoor {

MapManager* MapManager::instance_ = nullptr;

void MapManager::Describe(TypeBuilder<MapManager>&) {}

MapManager::~MapManager() {
  if (instance_ == this) instance_ = nullptr;
}

void MapManager::Configure(const Props& props) {
  CheckPropertyKeys(props, {"Map1", "Map2", "scrollSpeed"});
  if (props.Has("Map1")) Map1 = props.Object("Map1");
  if (props.Has("Map2")) Map2 = props.Object("Map2");
  scrollSpeed = props.Float("scrollSpeed", scrollSpeed);
}

void MapManager::OnCreate() {
  instance_ = this;
  map1Transform = Map1;
  map2Transform = Map2;
}

void MapManager::OnFrame(float step) {
  // The menu has no play controller and its background always drifts; in play it stops with the world
  // and while the game is paused.
  if (WorldScrolls(/*stopWhenPaused=*/true)) Scroll(step);
}

void MapManager::Scroll(float step) {
  SceneObject* m1 = map1Transform ? map1Transform : Map1;
  SceneObject* m2 = map2Transform ? map2Transform : Map2;
  if (!m1 || !m2) return;
  const float width = m1->LocalScale().x;
  SceneObject* leader = m1->LocalPosition().x < m2->LocalPosition().x ? m1 : m2;
  SceneObject* follower = leader == m1 ? m2 : m1;
  // The halves stand upright and unturned in the scene, so the world's way is their negative x axis.
  leader->Translate({-scrollSpeed * step, 0, 0}, Space::Self);
  const Vec3 lead = leader->LocalPosition();
  follower->SetLocalPosition({lead.x + width, lead.y, lead.z});
  if (m1->LocalPosition().x < -width) {
    Vec3 p = m1->LocalPosition();
    p.x = m2->LocalPosition().x + width;
    m1->SetLocalPosition(p);
  }
  if (m2->LocalPosition().x < -width) {
    Vec3 p = m2->LocalPosition();
    p.x = m1->LocalPosition().x + width;
    m2->SetLocalPosition(p);
  }
}

}  // namespace pellmoor
