/*
 * Adds five component types to the shared registry, each under its class name; scene files name
 * them by these strings, so they must stay stable.
 */
#include "play/WorldTypes.h"

#include "platform/engine/Registry.h"
#include "play/LandManager.h"
#include "play/MapManager.h"
#include "play/Spin.h"
#include "play/UVScroll.h"
#include "play/Waterfall.h"

namespace pellmoor {

void RegisterWorldTypes() {
  auto& r = TypeRegistry::Get();
  r.Add<LandManager>("LandManager");
  r.Add<MapManager>("MapManager");
  r.Add<UVScroll>("UVScroll");
  r.Add<Rotation_Ani>("Rotation_Ani");
  r.Add<ParticleManager>("ParticleManager");
}

}  // namespace pellmoor
