/*
 * Adds the progression components to the type registry by name, then installs the links through
 * which a run reaches the shop, the ads and the artifacts. ShopLink holds no shop of its own: it
 * asks for the current instance at each call, so a call made while there is none does nothing.
 */
#include "progression/ProgressionRegistration.h"

#include "platform/engine/Object.h"
#include "platform/engine/Registry.h"
#include "play/RunLinks.h"
#include "progression/AdManager.h"
#include "progression/ArtifactKeeper.h"
#include "progression/ArtifactWindow.h"
#include "progression/ItemTabManager.h"
#include "progression/RecordingManager.h"
#include "progression/ShopManager.h"
#include "progression/ShopTooltips.h"

namespace pellmoor {
namespace {

class ShopLink final : public RunShop {
 public:
  void CharacterUpdate() override {
    if (ShopManager* shop = ShopManager::Instance()) shop->CharacterUpdate();
  }
  // Potions picked up in a fight change nothing shown: the window refreshes when it opens, and play
  // builds no text it does not show.
  void PotionUpdate() override {
    ShopManager* shop = ShopManager::Instance();
    if (shop && shop->Object().ActiveInScene()) shop->PotionUpdate();
  }
  // Builds the monster entries and loads the item pictures ahead of the window's start; the run's
  // monster level is applied later, by InitMonster.
  void Prepare() override {
    if (ShopManager* shop = ShopManager::Instance()) {
      shop->PrepareMonsterPanel();
      shop->PrepareItemPictures();
    }
  }
};

// Installed by address, so it has static lifetime and does not depend on any shop window.
ShopLink g_shopLink;

}  // namespace

void RegisterProgressionTypes() {
  auto& r = TypeRegistry::Get();
  r.Add<ShopManager>("ShopManager");
  r.Add<ItemTabManager>("ItemTabManager");
  r.Add<ItemTooltip>("ItemTooltip");
  r.Add<ShopMonsterManager>("ShopMonsterManager");
  r.Add<CharacterTooltip>("CharacterTooltip");
  r.Add<MonsterTooltip>("MonsterTooltip");
  r.Add<CharTabManager>("CharTabManager");
  r.Add<GemTabManager>("GemTabManager");
  r.Add<MonsterTabManager>("MonsterTabManager");
  r.Add<ArtifactEquipManager>("ArtifactEquipManager");
  r.Add<ArtifactTooltip>("ArtifactTooltip");
  r.Add<ArtifactManager>("ArtifactManager");
  r.Add<AdManager>("AdManager");
  r.Add<RecordingManager>("RecordingManager");
  runlinks::InstallShop(&g_shopLink);
  InstallAdsLink();
  runlinks::InstallArtifacts(&ArtifactKeeper::Get());
}

}  // namespace pellmoor
