/*
 * Fills the type registry with the component types that play scenes are built from. The shared UI
 * and world types and the classes with a registration function of their own go first, then the
 * controller and the components around it are added one by one under their class names.
 */
#include "play/PlayTypes.h"

#include "core/AchievementToast.h"
#include "core/AchievementsManager.h"
#include "core/SoundManager.h"
#include "core/StoreNotice.h"
#include "platform/engine/Registry.h"
#include "platform/ui/UiTypes.h"
#include "play/BonfireManager.h"
#include "play/DecoManager.h"
#include "play/FxManager.h"
#include "play/GameManager.h"
#include "play/GameManagerShare.h"
#include "play/PickupManagers.h"
#include "play/PlayTutorials.h"
#include "play/PlayWindows.h"
#include "play/RunDrops.h"
#include "play/RunEconomy.h"
#include "play/RunFinish.h"
#include "play/TreasureManager.h"
#include "play/WorldTypes.h"

namespace pellmoor {

void RegisterPlayTypes() {
  RegisterUiTypes();
  RegisterWorldTypes();
  SoundManager::RegisterType();
  StoreNotice::RegisterType();
  AchievementsManager::RegisterType();
  AchievementToast::RegisterType();
  FxManager::RegisterType();
  auto& r = TypeRegistry::Get();
  // The string is the name scene files use for the type, so a rename has to be matched there.
  // PlayWindows and RunDrops refuse an object without a GameManager, so scenes that name them need
  // this entry too.
  r.Add<GameManager>("GameManager");
  r.Add<PlayTutorials>("PlayTutorials");
  r.Add<PlayWindows>("PlayWindows");
  r.Add<ShareWindow>("ShareWindow");
  r.Add<RunDrops>("RunDrops");
  r.Add<RunEconomy>("RunEconomy");
  r.Add<RunFinish>("RunFinish");
  r.Add<DecoManager>("DecoManager");
  r.Add<TreasureManager>("TreasureManager");
  r.Add<BonfireManager>("BonfireManager");
  r.Add<CoinManager>("CoinManager");
  r.Add<GemManager>("GemManager");
  r.Add<KeyManager>("KeyManager");
  r.Add<PotionManager>("PotionManager");
  r.Add<ManaPotionManager>("ManaPotionManager");
  r.Add<SpecialItemManager>("SpecialItemManager");
}

}  // namespace pellmoor
