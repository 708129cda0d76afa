#include "play/PlayTypes.h"

#include "combat/AttackButton.h"
#include "combat/BossFireManager.h"
#include "combat/BossManager.h"
#include "combat/CharacterManager.h"
#include "combat/FireballManager.h"
#include "combat/HornShotManager.h"
#include "combat/MeteoManager.h"
#include "combat/MonsterManager.h"
#include "combat/TouchListener.h"
#include "core/SoundManager.h"
#include "core/StoreNotice.h"
#include "platform/engine/Registry.h"
#include "platform/ui/UiTypes.h"
#include "play/BonfireManager.h"
#include "play/DecoManager.h"
#include "play/FxManager.h"
#include "play/GameManager.h"
#include "play/PickupManagers.h"
#include "play/TreasureManager.h"
#include "play/WorldTypes.h"

namespace pellmoor {

void RegisterPlayTypes() {
  RegisterUiTypes();
  RegisterWorldTypes();
  SoundManager::RegisterType();
  StoreNotice::RegisterType();
  FxManager::RegisterType();
  auto& r = TypeRegistry::Get();
  r.Add<GameManager>("GameManager");
  r.Add<DecoManager>("DecoManager");
  r.Add<TreasureManager>("TreasureManager");
  r.Add<BonfireManager>("BonfireManager");
  r.Add<CharacterManager>("CharacterManager");
  r.Add<MonsterManager>("MonsterManager");
  r.Add<FireballManager>("FireballManager");
  r.Add<BossManager>("BossManager");
  r.Add<HornshotManager>("HornshotManager");
  r.Add<BossFireManager>("BossFireManager");
  r.Add<MeteoManager>("MeteoManager");
  r.Add<BombManager>("BombManager");
  r.Add<AttackButton>("AttackButton");
  r.Add<CoinManager>("CoinManager");
  r.Add<GemManager>("GemManager");
  r.Add<KeyManager>("KeyManager");
  r.Add<PotionManager>("PotionManager");
  r.Add<ManaPotionManager>("ManaPotionManager");
  r.Add<SpecialItemManager>("SpecialItemManager");
  r.Add<TouchListener>("TouchListener");
}

}  // namespace pellmoor
