// The controller's drops: gold split into coins, gems, keys, potions, the
// treasure chest's contents, the special items and their uses. The rolls and
// splits are in DropRules.h; this side takes the objects from their pools,
// places and pushes them.
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "core/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Render.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "play/DropRules.h"
#include "play/Economy.h"
#include "play/GameManager.h"
#include "play/PickupManagers.h"
#include "play/PlayTutorials.h"
#include "play/RunEnd.h"
#include "play/RunLinks.h"
#include "play/TreasureManager.h"

namespace pellmoor {

namespace keys = prefkeys;

namespace {

// Takes a drop from `pool`, places it at (x, y, -3) with no speed and gravity
// on, activates it and pushes it by `force`. Null when the pool has nothing to
// give.
SceneObject* Launch(ScenePool& pool, Vec3 position, Vec3 force) {
  if (!pool.IsCreated()) return nullptr;
  SceneObject* obj = pool.pop();
  if (!obj) return nullptr;
  // The caller's depth is dropped: whatever z comes in, the object lies at kDropZ.
  obj->SetLocalPosition({position.x, position.y, kDropZ});
  RigidBody* body = obj->Get<RigidBody>();
  if (body) {
    // A pooled object may come back with the speed of its last use, so it is stopped before the
    // new push is added.
    body->velocity = {0, 0};
    body->useGravity = true;
  }
  obj->SetActive(true);
  if (body) body->AddForce({force.x, force.y});
  return obj;
}

// With no hero in the run the gold rate counts as 0, so callers need no check of their own.
int GoldRate() {
  const RunHero* hero = runlinks::Hero();
  return hero ? hero->GoldRate() : 0;
}

}  // namespace

// DropCoinSplit turns the amount into a count of coins per place, and the loop launches them from
// the highest place down. Counts of 3 at place 0 and 2 at place 1 give two coins worth
// CoinValue(1), then three worth CoinValue(0).
void GameManager::DropCoin(std::int64_t amount, Vec3 position) {
  const CoinSplit split = DropCoinSplit(amount, GoldRate());
  for (int e = kCoinPlaces - 1; e >= 0; --e) {
    // This records the planned count; a coin the pool can't supply is still counted here.
    run.coin_count[static_cast<std::size_t>(e)] = split.coin_count[static_cast<std::size_t>(e)];
    for (int i = 0; i < split.coin_count[static_cast<std::size_t>(e)]; ++i) PickupCoin(e, position);
  }
}

// The place e picks both the coin's picture and its worth, so the two always agree.
void GameManager::PickupCoin(int e, Vec3 position) {
  SceneObject* coin = Launch(Pool(PoolId::Coin), position, CoinForce(GetEngine().GetRandom()));
  if (!coin) return;
  NoteTaken(PoolId::Coin, coin);
  if (Sprite* sprite = coin->Get<Sprite>()) sprite->SetSpriteName(CoinSpriteName(e));
  if (CoinManager* c = coin->Get<CoinManager>()) {
    c->Init();
    // Set after Init, so the worth of this place is what the coin ends up with whatever Init does
    // to the field.
    c->coinAmount = static_cast<int>(CoinValue(e));
  }
}

// One object is launched per gem; an amount of 0 or less drops nothing.
void GameManager::DropGem(int amount, Vec3 position) {
  for (int i = 0; i < amount; ++i) PickupGem(position);
}

void GameManager::PickupGem(Vec3 position) {
  if (SceneObject* gem = Launch(Pool(PoolId::Gem), position, GemForce(GetEngine().GetRandom()))) {
    NoteTaken(PoolId::Gem, gem);
    if (auto* g = gem->Get<GemManager>()) g->Init();
  }
}

// A key is pushed with the same roll as a gem, GemForce; the potions below use it too.
void GameManager::PickupKey(Vec3 position) {
  if (SceneObject* key = Launch(Pool(PoolId::Key), position, GemForce(GetEngine().GetRandom()))) {
    NoteTaken(PoolId::Key, key);
    if (auto* k = key->Get<KeyManager>()) k->Init();
  }
}

// The stage is asked first, so a refused potion takes nothing from the pool and uses up no random
// roll.
void GameManager::PickupPotion(Vec3 position) {
  if (!PotionDropAllowed(IsClearedStage())) return;
  if (SceneObject* potion = Launch(Pool(PoolId::Potion), position, GemForce(GetEngine().GetRandom()))) {
    NoteTaken(PoolId::Potion, potion);
    if (auto* p = potion->Get<PotionManager>()) p->Init();
  }
}

void GameManager::PickupManaPotion(Vec3 position) {
  if (!PotionDropAllowed(IsClearedStage())) return;
  if (SceneObject* potion = Launch(Pool(PoolId::ManaPotion), position, GemForce(GetEngine().GetRandom()))) {
    NoteTaken(PoolId::ManaPotion, potion);
    if (auto* p = potion->Get<ManaPotionManager>()) p->Init();
  }
}

// This doesn't go through Launch: the used key's push comes from the shared scratch force instead
// of a fresh roll, and its gravity setting is left as it is.
void GameManager::PickupUsedKey(Vec3 position) {
  if (!Pool(PoolId::UsedKey).IsCreated()) return;
  SceneObject* key = Pool(PoolId::UsedKey).pop();
  if (!key) return;
  NoteTaken(PoolId::UsedKey, key);
  key->SetLocalPosition({position.x, position.y, kDropZ});
  RigidBody* body = key->Get<RigidBody>();
  if (body) body->velocity = {0, 0};
  key->SetActive(true);
  // The horizontal push of the previous drop, as the scratch force still holds
  // it.
  if (body) body->AddForce({power.x, kUsedKeyForceY});
  // The used key goes back to its pool by timer, unlike the other drops here, which get no timed
  // release in this code.
  ReleaseAfter(Pool(PoolId::UsedKey), key, kUsedKeySeconds);
}

// Throws out the used key, then rolls the contents from the monster level, that level's drop money
// and the hero's treasure rate, and hands each part to its own drop method.
void GameManager::DropTreasure(Vec3 position) {
  PickupUsedKey(position);
  const int level = GetMonsterLevel();
  // Levels count from 1 and rows from 0: level 3 reads row 2, level 0 or below reads row 0, and a
  // level past the end of the table gives a drop money of 0.
  const std::size_t row = level >= 1 ? static_cast<std::size_t>(level - 1) : 0;
  const int dropMoney = row < monsterArray.size() ? monsterArray[row].drop_money : 0;
  const RunHero* hero = runlinks::Hero();
  const int treasureRate = hero ? hero->TreasureRate() : 0;
  const TreasureDrop drop = RollTreasure(dropMoney, level, treasureRate, GetEngine().GetRandom());
  DropCoin(drop.gold, position);
  DropGem(drop.gems, position);
  // A rolled potion still has to pass PotionDropAllowed inside the pickup method, so the roll
  // alone doesn't guarantee one.
  if (drop.hpPotion) PickupPotion(position);
  if (drop.manaPotion) PickupManaPotion(position);
}

// An index outside the table gives picture 0 instead of reading past the end.
PictureId GameManager::GetTreasureTexure(int t) const {
  if (t < 0 || static_cast<std::size_t>(t) >= treasureTexture.size()) return 0;
  return treasureTexture[static_cast<std::size_t>(t)];
}

// A negative roll means no item; from 0 up it is the index of the item's picture.
void GameManager::DropSpecialItem(int chance, Vec3 position) {
  const int t = RollSpecialItem(chance, GetEngine().GetRandom());
  if (t >= 0) PickupSpecailItem(t, position);
}

// The type here counts from 0, while the kind in SetSpecialItem counts from 1.
void GameManager::PickupSpecailItem(int type, Vec3 position) {
  SceneObject* item = Launch(Pool(PoolId::Special), position, SpecialItemForce(GetEngine().GetRandom()));
  if (!item) return;
  NoteTaken(PoolId::Special, item);
  // A type outside the table leaves the picture the object already has.
  if (type >= 0 && static_cast<std::size_t>(type) < specialTexture.size())
    if (Drawable* d = item->GetInChildren<Drawable>(true))
      d->SetPictureId(specialTexture[static_cast<std::size_t>(type)]);
  if (auto* s = item->Get<SpecialItemManager>()) {
    s->Init();
    s->bForce = false;
  }
}

// An unknown name gives kind 0 and changes nothing, so an item already held stays. Kinds count
// from 1: kind 3 shows specialTexture[2].
void GameManager::SetSpecialItem(std::string_view name) {
  const int kind = SpecialItemKind(name);
  if (kind == 0) return;
  if (textureSpecailItem) {
    if (static_cast<std::size_t>(kind - 1) < specialTexture.size())
      textureSpecailItem->SetPictureId(specialTexture[static_cast<std::size_t>(kind - 1)]);
    textureSpecailItem->SetVisible(true);
  }
  // There is one slot for a special item, so a new one replaces the one held.
  run.typeSpecial = kind;
  if (tutorials) tutorials->SeeSpecialTip();
  DisplaySpecialItem(kind);
}

// A kind without a tip gives an empty key and shows no message.
void GameManager::DisplaySpecialItem(int type) {
  const std::string_view key = SpecialItemTipKey(type);
  if (!key.empty()) PickupMessage(TextTable::Instance().Get(key), {}, kMessageWarning, kSpecialTipSeconds);
}

// The rule in DropRules.h decides whether the held item may be used now and which effect it has;
// this method carries the effect out and empties the slot. A missing hero is passed on as a dead
// one.
void GameManager::UseSpecialItem() {
  RunHero* hero = runlinks::Hero();
  const SpecialUseResult r =
      pellmoor::UseSpecialItem(run.typeSpecial, gameState == GameState::PLAY, !hero || hero->IsDead());
  // The cases below call the hero without a null check, so they rely on the rule not consuming an
  // item when the hero is reported dead. An item that isn't consumed stays in the slot.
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
  // Clearing the kind along with the icon keeps the same item from being used twice.
  run.typeSpecial = 0;
}

std::string GameManager::PickupDialogue() {
  return TextTable::Instance().Get(pellmoor::PickupDialogue(GetEngine().GetRandom()));
}

// ---------------------------------------------------------------------------------------------------
// The chest

void TreasureManager::OpenChest() {
  // A missing hero counts as dead and as holding no keys. The rule then answers with nothing, a
  // refusal for lack of a key, or an opening; the key is paid only in the last case.
  GameManager* gm = GameManager::Instance();
  RunHero* hero = runlinks::Hero();
  if (!gm) return;
  const OpenChestResult r = pellmoor::OpenChest(!hero || hero->IsDead(), bOpened, hero ? hero->GetKey() : 0);
  if (r == OpenChestResult::Nothing) return;
  if (r == OpenChestResult::NoKey) {
    gm->PickupMessage(TextTable::Instance().Get(kNoKeyKey), {}, kRefusalMessageType, kRefusalMessageSeconds);
    return;
  }
  if (SoundManager* sound = SoundManager::Instance())
    sound->Play_Effect_Sound("sfx_se_treasure_chest_01", false, 0.65f);
  // Marked before the contents drop, and passed to the rule on the next call, so the rule can tell
  // that this chest has been opened.
  bOpened = true;
  if (SceneObject* body = Object().FindChild("Body"))
    if (Drawable* d = body->Get<Drawable>()) d->SetPictureId(gm->GetTreasureTexure(1));
  hero->AddKey(-1);
  gm->DropTreasure(Object().LocalPosition());
  // The chest artifact's check comes with the artifacts work.
  gm->bFirstOpenChest = false;
  ++GameManager::Tally().chestsOpened;
}

}  // namespace pellmoor
