// The treasure chest's opening: a key, the open picture and what the chest holds (RunDrops).
#include "core/SoundManager.h"
#include "platform/engine/Render.h"
#include "platform/ui/TextTable.h"
#include "play/DropRules.h"
#include "play/Economy.h"
#include "play/GameManager.h"
#include "play/RunDrops.h"
#include "play/RunEconomy.h"
#include "play/RunFinish.h"
#include "play/RunLinks.h"
#include "play/TreasureManager.h"

namespace pellmoor {

// Asks the rule function of the same name what a tap does, then applies the answer; the namespace
// prefix is needed because this method hides that function.
void TreasureManager::OpenChest() {
  GameManager* gm = GameManager::Instance();
  RunHero* hero = runlinks::Hero();
  if (!gm) return;
  // A missing hero is passed as dead and without keys. AddKey below uses the pointer unchecked, so
  // the rule must not let such a call through.
  const OpenChestResult r = pellmoor::OpenChest(!hero || hero->IsDead(), bOpened, hero ? hero->GetKey() : 0);
  if (r == OpenChestResult::Nothing) return;
  if (r == OpenChestResult::NoKey) {
    gm->economy->PickupMessage(TextTable::Instance().Get(kNoKeyKey), {}, kRefusalMessageType,
                               kRefusalMessageSeconds);
    return;
  }
  if (SoundManager* sound = SoundManager::Instance())
    sound->Play_Effect_Sound("sfx_se_treasure_chest_01", false, 0.65f);
  // Set before the contents drop, since the rule reads it on the next tap.
  bOpened = true;
  // Picture 1 is the open chest; the spawner puts picture 0 back on reuse.
  if (SceneObject* body = Object().FindChild("Body"))
    if (Drawable* d = body->Get<Drawable>()) d->SetPictureId(gm->drops->GetTreasureTexure(1));
  hero->AddKey(-1);
  gm->drops->DropTreasure(Object().LocalPosition());
  if (!gm->bHaveChestArtifact) gm->CheckChestArtifact();
  gm->bFirstOpenChest = false;
  ++RunFinish::Tally().chestsOpened;
}

}  // namespace pellmoor
