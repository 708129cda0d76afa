/*
 * Throws coins, gems, keys, potions and special items from the controller's pools into the world,
 * and keeps the one special item held for use. The Drop methods decide what falls and how much,
 * and the Pickup methods put out single objects, mostly through Launch, then set up the manager
 * component on each. An empty pool just means that object does not appear. A held special item
 * lives in run.typeSpecial as a number from 1, with 0 for none; SetSpecialItem fills it and
 * UseSpecialItem empties it.
 */
#include "play/RunDrops.h"

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Props.h"
#include "platform/engine/Render.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/Widget.h"
#include "play/DropRules.h"
#include "play/Economy.h"
#include "play/GameManager.h"
#include "play/PickupManagers.h"
#include "play/PlayTutorials.h"
#include "play/RunEconomy.h"
#include "play/RunEnd.h"
#include "play/RunFinish.h"
#include "play/RunLinks.h"

namespace pellmoor {

namespace {

// A drop taken from the pool `id` after its push was rolled: placed at (x, y, -3) with no speed and
// gravity on, activated and pushed by `force`. Null when the pool has nothing to give.
SceneObject* Launch(GameManager& gm, PoolId id, Vec3 position, Vec3 force) {
  SceneObject* obj = gm.Take(id);
  if (!obj) return nullptr;
  obj->SetLocalPosition({position.x, position.y, kDropZ});
  RigidBody* body = obj->Get<RigidBody>();
  if (body) {
    // A pooled object may still have the speed of its last use, and the new push would add to it.
    body->velocity = {0, 0};
    body->useGravity = true;
  }
  obj->SetActive(true);
  if (body) body->AddForce({force.x, force.y});
  return obj;
}

int GoldRate() {
  // Without a hero the rate is 0, so coins can still drop.
  const RunHero* hero = runlinks::Hero();
  return hero ? hero->GoldRate() : 0;
}

}  // namespace

void RunDrops::DropCoin(std::int64_t amount, Vec3 position) {
  const CoinSplit split = DropCoinSplit(amount, GoldRate());
  // Goes from the highest place down to 0. Counts of 2 at place 1 and 3 at place 0 launch two
  // coins worth CoinValue(1), then three worth CoinValue(0). run.coin_count is overwritten each
  // time, so it holds the latest drop and not a total.
  for (int e = kCoinPlaces - 1; e >= 0; --e) {
    game_->run.coin_count[static_cast<std::size_t>(e)] = split.coin_count[static_cast<std::size_t>(e)];
    for (int i = 0; i < split.coin_count[static_cast<std::size_t>(e)]; ++i) PickupCoin(e, position);
  }
}

void RunDrops::PickupCoin(int e, Vec3 position) {
  SceneObject* coin = Launch(*game_, PoolId::Coin, position, CoinForce(GetEngine().GetRandom()));
  if (!coin) return;
  if (Sprite* sprite = coin->Get<Sprite>()) sprite->SetSpriteName(CoinSpriteName(e));
  if (CoinManager* c = coin->Get<CoinManager>()) {
    c->Init();
    // Set after Init, so that Init cannot overwrite the value.
    c->coinAmount = static_cast<int>(CoinValue(e));
  }
}

void RunDrops::DropGem(int amount, Vec3 position) {
  for (int i = 0; i < amount; ++i) PickupGem(position);
}

void RunDrops::PickupGem(Vec3 position) {
  if (SceneObject* gem = Launch(*game_, PoolId::Gem, position, GemForce(GetEngine().GetRandom()))) {
    if (auto* g = gem->Get<GemManager>()) g->Init();
  }
}

// Food puts no object into the world; the call only raises the run's chain count.
void RunDrops::PickupFood(Vec3 /*position*/, int /*type*/, int /*subType*/) { ++game_->run.countChainFoods; }

void RunDrops::PickupKey(Vec3 position) {
  if (SceneObject* key = Launch(*game_, PoolId::Key, position, GemForce(GetEngine().GetRandom()))) {
    if (auto* k = key->Get<KeyManager>()) k->Init();
  }
}

void RunDrops::PickupPotion(Vec3 position) {
  // Checked here so that the rule holds for treasure and for bought potions alike.
  if (!PotionDropAllowed(game_->finish->IsClearedStage())) return;
  if (SceneObject* potion = Launch(*game_, PoolId::Potion, position, GemForce(GetEngine().GetRandom()))) {
    if (auto* p = potion->Get<PotionManager>()) p->Init();
  }
}

void RunDrops::PickupManaPotion(Vec3 position) {
  if (!PotionDropAllowed(game_->finish->IsClearedStage())) return;
  if (SceneObject* potion = Launch(*game_, PoolId::ManaPotion, position, GemForce(GetEngine().GetRandom()))) {
    if (auto* p = potion->Get<ManaPotionManager>()) p->Init();
  }
}

void RunDrops::PickupUsedKey(Vec3 position) {
  SceneObject* key = game_->Take(PoolId::UsedKey);
  if (!key) return;
  key->SetLocalPosition({position.x, position.y, kDropZ});
  RigidBody* body = key->Get<RigidBody>();
  if (body) body->velocity = {0, 0};
  key->SetActive(true);
  // Straight up: the key does not drift.
  if (body) body->AddForce({0, kUsedKeyForceY});
  // The used key goes back to its pool on a timer, the only drop here that does; it gets no
  // manager component set up either.
  game_->ReleaseAfter(game_->Pool(PoolId::UsedKey), key, kUsedKeySeconds);
}

void RunDrops::DropTreasure(Vec3 position) {
  PickupUsedKey(position);
  const int level = game_->GetMonsterLevel();
  // Levels count from 1 and rows from 0: level 3 reads row 2, and level 0 or less reads row 0. A
  // level past the end of the table gives no money, though RollTreasure still gets the level
  // itself.
  const std::size_t row = level >= 1 ? static_cast<std::size_t>(level - 1) : 0;
  const int dropMoney = row < game_->monsterArray.size() ? game_->monsterArray[row].drop_money : 0;
  const RunHero* hero = runlinks::Hero();
  const int treasureRate = hero ? hero->TreasureRate() : 0;
  const TreasureDrop drop = RollTreasure(dropMoney, level, treasureRate, GetEngine().GetRandom());
  DropCoin(drop.gold, position);
  DropGem(drop.gems, position);
  if (drop.hpPotion) PickupPotion(position);
  if (drop.manaPotion) PickupManaPotion(position);
}

PictureId RunDrops::GetTreasureTexure(int t) const {
  if (t < 0 || static_cast<std::size_t>(t) >= game_->treasureTexture.size()) return 0;
  return game_->treasureTexture[static_cast<std::size_t>(t)];
}

void RunDrops::DropSpecialItem(int chance, Vec3 position) {
  // A negative roll means nothing drops.
  const int t = RollSpecialItem(chance, GetEngine().GetRandom());
  if (t >= 0) PickupSpecailItem(t, position);
}

void RunDrops::PickupSpecailItem(int type, Vec3 position) {
  SceneObject* item = Launch(*game_, PoolId::Special, position, SpecialItemForce(GetEngine().GetRandom()));
  if (!item) return;
  // `type` counts from 0 here, while the kind in SetSpecialItem counts from 1: type 2 and kind 3
  // both show specialTexture[2]. A type outside the table leaves the object's picture as it was.
  if (type >= 0 && static_cast<std::size_t>(type) < game_->specialTexture.size())
    if (Drawable* d = item->GetInChildren<Drawable>(true))
      d->SetPictureId(game_->specialTexture[static_cast<std::size_t>(type)]);
  if (auto* s = item->Get<SpecialItemManager>()) {
    s->Init();
    s->bForce = false;
  }
}

void RunDrops::SetSpecialItem(std::string_view name) {
  const int kind = SpecialItemKind(name);
  // An unknown name leaves the held item and its picture alone.
  if (kind == 0) return;
  if (textureSpecailItem) {
    if (static_cast<std::size_t>(kind - 1) < game_->specialTexture.size())
      textureSpecailItem->SetPictureId(game_->specialTexture[static_cast<std::size_t>(kind - 1)]);
    textureSpecailItem->SetVisible(true);
  }
  // Replaces an item already held, which is lost without being used.
  game_->run.typeSpecial = kind;
  // The first special item shows its tip window instead of the message.
  if (game_->tutorials && game_->tutorials->OnSpecialItem()) return;
  DisplaySpecialItem(kind);
}

void RunDrops::DisplaySpecialItem(int type) {
  const std::string_view key = SpecialItemTipKey(type);
  if (!key.empty())
    game_->economy->PickupMessage(TextTable::Instance().Get(key), {}, kMessageWarning, kSpecialTipSeconds);
}

void RunDrops::UseSpecialItem() {
  RunHero* hero = runlinks::Hero();
  // The prefix is needed, since the bare name would find this member function. A missing hero is
  // passed as a dead one; the cases below use hero unchecked and so depend on the rule not
  // consuming the item then.
  const SpecialUseResult r = pellmoor::UseSpecialItem(
      game_->run.typeSpecial, game_->gameState == GameState::PLAY, !hero || hero->IsDead());
  // A refused use keeps the item: neither the slot nor its picture has been touched yet.
  if (!r.consumed) return;
  switch (r.use) {
    case SpecialUse::PowerEffect:
      hero->OnPowerEffect();
      break;
    case SpecialUse::Meteor:
      runlinks::Launcher().Meteors();
      break;
    case SpecialUse::RunEffect:
      hero->OnRunEffect();
      break;
    case SpecialUse::SpeedEffect:
      hero->OnSpeedEffect();
      break;
    case SpecialUse::FullRecovery:
      hero->UseSpecialItem5();
      break;
    case SpecialUse::ThreeBombs:
      for (int i = 0; i < 3; ++i) runlinks::Launcher().Bomb();
      break;
    case SpecialUse::None:
      break;
  }
  if (textureSpecailItem) textureSpecailItem->SetVisible(false);
  game_->run.typeSpecial = 0;
}

const std::string& RunDrops::PickupDialogue() {
  return TextTable::Instance().Get(pellmoor::PickupDialogue(GetEngine().GetRandom()));
}

void RunDrops::Describe(TypeBuilder<RunDrops>& b) { b.Op("UseSpecialItem", &RunDrops::UseSpecialItem); }

void RunDrops::Configure(const Props& props) {
  CheckPropertyKeys(props, {});
  game_ = props.Owner().Get<GameManager>();
  // The methods above use game_ without a null check and rely on this refusal.
  if (!game_) props.Fail("type", "the run's drops stand beside the play controller (GameManager)");
}

}  // namespace pellmoor
