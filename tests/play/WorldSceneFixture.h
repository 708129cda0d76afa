// A small play scene of its own for the world and hero tests: the controller, the hero, the ground, the
// background, the pools of decorations, chests and the bonfire, the speed controls and the weather panel.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "combat/CharacterManager.h"
#include "combat/CombatRegistration.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "frontend/FrontendTypes.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/ui/Sprite.h"
#include "play/BonfireManager.h"
#include "play/DecoManager.h"
#include "play/FxManager.h"
#include "play/GameManager.h"
#include "play/LandManager.h"
#include "play/MapManager.h"
#include "play/PlayTypes.h"
#include "play/RunEconomy.h"
#include "play/TreasureManager.h"
#include "progression/ProgressionRegistration.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {

// Paths that start with /Stage are absolute, while Weapon, Shield and RunEffect name children of
// the Character. Stage's x and y scale of 1/360 makes 360 units one world unit. Children also take
// on their parent's scale: Weapon's x of 0.3 under the Character's 128 is 38.4 Stage units. In the
// templates the root and its Picture are both turned by 180, so the two turns cancel and the
// picture ends up unturned. Map2 starts 1280 to the right of Map1, exactly one map width, so the
// two meet without a gap.
inline constexpr const char* kWorldScene = R"({
  "templates": {
    "Deco": {"name": "Deco", "tag": "Deco", "rotation": 180, "components": [{"type": "DecoManager"}],
             "children": [{"name": "Picture", "rotation": 180, "components": [{"type": "QuadRenderer"}]}]},
    "Treasure": {"name": "Treasure", "rotation": 180, "components": [{"type": "TreasureManager"}],
                 "children": [{"name": "Picture", "rotation": 180, "components": [{"type": "QuadRenderer"}]}]},
    "Bonfire": {"name": "Bonfire", "rotation": 180, "components": [{"type": "BonfireManager"}],
                "children": [{"name": "Picture", "rotation": 180, "components": [{"type": "QuadRenderer"}]}]}
  },
  "objects": [
    {"name": "Stage", "scale": [0.0027777778, 0.0027777778, 1], "children": [
      {"name": "GameManager", "components": [{"type": "GameManager",
        "stagePool": "/Stage/StagePool", "objectPool": "/Stage/ObjectPool", "pools": [
          {"name": "decoPool", "template": "Deco", "batch": 10, "parent": "/Stage/StagePool",
           "scale": [128, 128, 5], "pictures": "texture/deco"},
          {"name": "treasurePool", "template": "Treasure", "batch": 5, "parent": "/Stage/StagePool",
           "scale": [128, 128, 5]},
          {"name": "bonfirePool", "template": "Bonfire", "batch": 1, "parent": "/Stage/ObjectPool",
           "scale": [128, 128, 5]}],
        "objMainUI": "/Stage/MainUI"},
        {"type": "RunEconomy"},
        {"type": "RunDrops"},
        {"type": "RunFinish"},
        {"type": "PlayWindows", "objShop": "/Stage/Shop", "objBreaktime": "/Stage/Breaktime"}]},
      {"name": "Map1", "position": [0, 0, 20], "scale": [1280, 720, 1], "components": [{"type": "QuadRenderer"}]},
      {"name": "Map2", "position": [1280, 0, 20], "scale": [1280, 720, 1], "components": [{"type": "QuadRenderer"}]},
      {"name": "MapManager", "components": [{"type": "MapManager", "Map1": "/Stage/Map1", "Map2": "/Stage/Map2"}]},
      {"name": "Land1", "position": [0, -260, 0], "components": [{"type": "Sprite", "world": true}]},
      {"name": "Land2", "position": [1295, -260, 0], "components": [{"type": "Sprite", "world": true}]},
      {"name": "LandManager", "components": [{"type": "LandManager", "Land1": "/Stage/Land1", "Land2": "/Stage/Land2"}]},
      {"name": "StagePool"},
      {"name": "ObjectPool"},
      {"name": "Character", "tag": "Character", "position": [-130, -155, -2], "scale": [128, 128, 1],
       "components": [{"type": "QuadRenderer"}, {"type": "CharacterManager", "charState": 0,
         "objWeapon": "Weapon", "objShield": "Shield", "objRunEffect": "RunEffect"}],
       "children": [{"name": "Weapon", "position": [0.3, 0.1, -1]}, {"name": "Shield", "position": [-0.2, 0.1, -1]},
                    {"name": "RunEffect", "active": false}]},
      {"name": "MainUI", "children": [
        {"name": "SpeedPanel", "children": [
          {"name": "1xButton", "components": [{"type": "Sprite"}]},
          {"name": "2xButton", "components": [{"type": "Sprite"}]},
          {"name": "3xButton", "components": [{"type": "Sprite"}]}]},
        {"name": "SpeedButton", "children": [{"name": "Check", "active": false}]}]},
      {"name": "Shop", "active": false},
      {"name": "Breaktime", "active": false},
      {"name": "WeatherPanel", "children": [{"name": "Snowfall", "active": false}, {"name": "Rainfall", "active": false}]}
    ]}]})";

// Tests derive from this and call Start first: the constructor only prepares the store and the
// types, and the pointers below stay null until the scene is loaded.
class WorldSceneTest : public EngineFixture {
 protected:
  WorldSceneTest() {
    // The store goes in before InstallKeys, so that the preference code already has this test's
    // own memory store to work on.
    SecurePrefs::SetStore(&store_);
    SecurePrefs::InstallKeys();
    // Types are registered before Start loads the scene, because its JSON refers to components by
    // their registered names.
    RegisterPlayTypes();
    RegisterCombatTypes();
    RegisterProgressionTypes();
    RegisterFrontendTypes();  // the scene's options window
  }
  // The body of a destructor runs before the members are destroyed, so SecurePrefs lets go of
  // store_ while it still exists.
  ~WorldSceneTest() override { SecurePrefs::SetStore(nullptr); }

  // Returns void because ASSERT_TRUE can only be used in a function that returns nothing.
  void Start() {
    Load(kWorldScene, "MainScene");
    // One frame runs before the lookups below, so they see a scene that has been started and not
    // merely read.
    Frames(1);
    gm = GameManager::Instance();
    hero = CharacterManager::Instance();
    land = LandManager::Find();
    maps = MapManager::Find();
    ASSERT_TRUE(gm && hero && land && maps);
  }
  // Needs Start first, as it draws on gm's pool. x is in Stage units, since StagePool has no
  // offset or scale of its own, and -155 is the height at which the Character stands.
  DecoManager& SpawnDeco(float x, int type = 0) {
    SceneObject* deco = gm->Pool(PoolId::Deco).pop();
    deco->SetLocalPosition({x, -155, 0});
    auto* d = deco->Get<DecoManager>();
    d->UpdateSpeed();
    d->DisableEnter();
    d->SetDecoType(type);
    // Activation comes last, so that whatever runs on it finds the position, speed and type
    // already set.
    deco->SetActive(true);
    return *d;
  }
  // Makes a bare object with a name and a tag but no components, for code that looks at the tag:
  // "Deco" gives an object named Hit_Deco. It is created in the active scene, so Start must have
  // run.
  SceneObject& Tagged(const char* tag) {
    SceneObject& o = engine().Scenes().Active()->Create(std::string("Hit_") + tag);
    o.SetTag(tag);
    return o;
  }

  // Belongs to the fixture, so what one test stores cannot reach the next.
  MemoryPrefStore store_;
  // These four point at components of the loaded scene and own nothing; loading another scene
  // would call for fetching them again.
  GameManager* gm = nullptr;
  CharacterManager* hero = nullptr;
  LandManager* land = nullptr;
  MapManager* maps = nullptr;
};

}  // namespace pellmoor::testing
