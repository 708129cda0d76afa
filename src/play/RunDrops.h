// The run's drops, on the controller's object ("RunDrops"): gold split into coins, gems, keys, potions,
// the chest's contents, the special items and their uses. The rolls and splits are the pure rules of
// DropRules.h; this side takes the objects from the controller's pools, places and pushes them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Render.h"

namespace pellmoor {

class GameManager;
class Sprite;

class RunDrops : public Component {
 public:
  static void Describe(TypeBuilder<RunDrops>& b);

  void Configure(const Props& props) override;

  void DropCoin(std::int64_t amount, Vec3 position);
  void PickupCoin(int e, Vec3 position);
  void DropGem(int amount, Vec3 position);
  void PickupGem(Vec3 position);
  void PickupKey(Vec3 position);
  void PickupPotion(Vec3 position);
  void PickupManaPotion(Vec3 position);
  void PickupUsedKey(Vec3 position);
  // The food a kill chain of `subType` kills offers (`type` 4). Food is not placed in the world yet: the
  // offer is counted for the run report, the pick-up has nothing to give.
  void PickupFood(Vec3 position, int type, int subType);
  void DropTreasure(Vec3 position);
  PictureId GetTreasureTexure(int t) const;
  void DropSpecialItem(int chance, Vec3 position);
  void PickupSpecailItem(int type, Vec3 position);
  // The special item picked up: held (one at a time) and its tip shown.
  void SetSpecialItem(std::string_view name);
  void DisplaySpecialItem(int type);
  // The special button: the held item's effect, while the run plays and the hero lives.
  void UseSpecialItem();
  const std::string& PickupDialogue();

  Sprite* textureSpecailItem = nullptr;  // the held special item on the special button, when it has one

 private:
  GameManager* game_ = nullptr;  // the controller beside it; a scene without one is refused
};

}  // namespace pellmoor
