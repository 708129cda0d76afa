// The behaviours of what drops into the world: coins, gems, keys, HP and mana
// potions and special items. Each rides on a pooled copy: it jumps up under
// gravity, falls until it is below the ground line, stops, then flies toward
// its counter on the screen, where it adds itself to the hero's stock and goes
// back to its pool at once.
#pragma once
#include <string_view>

#include "core/ObjectPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pellmoor {

class GameManager;

class FlyingPickup : public Component {
 public:
  // Below this local y a falling drop stops and starts flying.
  static constexpr float kLandY = -200;

  void OnStart() override;
  void OnActivate() override;
  void OnFrame(float step) override;

  // Back to falling (a fresh drop).
  void Init() { bFly = false; }
  bool Flying() const { return bFly; }

  bool bFly = false;
  float speed = 0;
  Vec3 targetPos;
  SceneObject* myTransform = nullptr;

 protected:
  // The counter it flies to ("GoldLabel" ...), how near counts as arrived and
  // how fast it closes in.
  virtual std::string_view TargetName() const = 0;
  virtual Vec3 TargetOffset() const { return {}; }
  virtual float ArrivalDistance() const { return 5; }
  virtual float LerpRate() const { return 8; }
  virtual ScenePool* Pool(GameManager& gm) const = 0;
  virtual void Arrive(GameManager& gm) = 0;
  // Whether a drop that has not landed starts flying anyway (a special item
  // pushed high).
  virtual bool StartsFlyingEarly() const { return false; }
  void Sound(std::string_view name, float volume) const;

 private:
  bool targetRead_ = false;
};

class CoinManager final : public FlyingPickup {
 public:
  int coinAmount = 1;

 protected:
  std::string_view TargetName() const override { return "GoldLabel"; }
  Vec3 TargetOffset() const override { return {-30, 0, 0}; }
  ScenePool* Pool(GameManager& gm) const override;
  void Arrive(GameManager& gm) override;
};

class GemManager final : public FlyingPickup {
 protected:
  std::string_view TargetName() const override { return "Gem"; }
  ScenePool* Pool(GameManager& gm) const override;
  void Arrive(GameManager& gm) override;
};

class KeyManager final : public FlyingPickup {
 protected:
  std::string_view TargetName() const override { return "Key"; }
  ScenePool* Pool(GameManager& gm) const override;
  void Arrive(GameManager& gm) override;
};

class PotionManager final : public FlyingPickup {
 protected:
  std::string_view TargetName() const override { return "HPPotionButton"; }
  float ArrivalDistance() const override { return 8; }
  ScenePool* Pool(GameManager& gm) const override;
  void Arrive(GameManager& gm) override;
};

class ManaPotionManager final : public FlyingPickup {
 protected:
  std::string_view TargetName() const override { return "ManaPotionButton"; }
  float ArrivalDistance() const override { return 8; }
  ScenePool* Pool(GameManager& gm) const override;
  void Arrive(GameManager& gm) override;
};

class SpecialItemManager final : public FlyingPickup {
 public:
  static void Describe(TypeBuilder<SpecialItemManager>& b);
  // Pushes the item up by `power` and lets it fly once it is high enough.
  void AddForce();

  Vec3 power{0, 500, 0};
  bool bForce = false;

 protected:
  std::string_view TargetName() const override { return "Character"; }
  float ArrivalDistance() const override { return 15; }
  float LerpRate() const override { return 4; }
  bool StartsFlyingEarly() const override;
  ScenePool* Pool(GameManager& gm) const override;
  void Arrive(GameManager& gm) override;
};

}  // namespace pellmoor
