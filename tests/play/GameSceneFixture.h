// The real play scene, assets/scenes/MainScene.json, loaded headless on the null back end with an
// in-memory preference store: what the menu would have written goes into the store first, then the scene
// loads and frames run on the driven clock.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "combat/CharacterManager.h"
#include "combat/CombatRegistration.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "frontend/FrontendTypes.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/ui/TextTable.h"
#include "play/GameManager.h"
#include "play/PlayTypes.h"
#include "play/PlayWindows.h"
#include "play/RunDrops.h"
#include "play/RunEconomy.h"
#include "play/RunFinish.h"
#include "play/WorldScroll.h"
#include "progression/ProgressionRegistration.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {

class GameSceneFixture : public EngineFixture {
 protected:
  GameSceneFixture() {
    RegisterPlayTypes();
    RegisterCombatTypes();
    RegisterProgressionTypes();
    RegisterFrontendTypes();  // the play scene leaves for the menu
    SecurePrefs::SetStore(&store_);
    SecurePrefs::InstallKeys();
    SecurePrefs::SeedKeyChoice(3);
    // A player taught once already, so no tutorial window pauses these runs; the tutorial tests start
    // from a fresh installation with SeeTutorials(false).
    SeeTutorials(true);
    engine().GetResources().SetRoot(BuildAssetDir());
    // The game loads its text table before any scene; so does every play-scene test.
    TextTable& texts = TextTable::Instance();
    if (texts.Size() == 0) texts.LoadFolder(engine().GetResources());
  }
  ~GameSceneFixture() override { SecurePrefs::SetStore(nullptr); }

  void SeeTutorials(bool seen) {
    for (std::string_view key : prefkeys::kTutorialFlags) SecurePrefs::SetInt(key, seen ? 1 : 0);
  }

  // What the menu hands over: the slot, the stage index and the mode.
  void Hand(int slot, int stageIndex, bool endless = false) {
    SecurePrefs::SetInt(prefkeys::kSlotPos, slot);
    SecurePrefs::SetInt(prefkeys::kStagePos, stageIndex);
    SecurePrefs::SetString(prefkeys::kGameMode, endless ? prefkeys::kModeEndless : prefkeys::kModeStory);
  }

  // Loads the play scene and runs its first frame (creation, start and one frame of play).
  GameManager& Start() {
    engine().Scenes().LoadNow("MainScene");
    Frames(1);
    GameManager* gm = GameManager::Instance();
    if (!gm) throw std::runtime_error("the play scene has no controller");
    return *gm;
  }

  GameManager& Gm() { return *GameManager::Instance(); }
  CharacterManager& Hero() { return *CharacterManager::Instance(); }
  SceneObject& Ui(const std::string& path) { return Find("/UIRoot/" + path); }

  // One frame with a key pressed in it.
  void Press(Key key) {
    engine().GetInput().SetKey(key, true);
    Frames(1);
    engine().GetInput().SetKey(key, false);
    Frames(1);
  }

  // Fixed steps of world advance with the controller's own spawners, as the scrolling world runs them.
  // The frames are not run, so nothing walks or scrolls meanwhile: what spawned stays where it was put.
  void Advance(float distance) {
    GameManager& gm = Gm();
    const bool was = WorldScrolls();
    gm.SetScroll(true);
    const int steps = static_cast<int>(distance / gm.SpawnStep() + 0.5f);
    for (int i = 0; i < steps; ++i) gm.OnFixedStep(0.02f);
    gm.SetScroll(was);
  }
  // One fixed step of world advance.
  void Step() { Advance(Gm().SpawnStep()); }

  // Past the stage title's animation, during which the run cannot be paused.
  void PastTitle() { Frames(150); }

  int ActiveUnder(const std::string& path, const std::string& name) {
    int n = 0;
    for (SceneObject* c : Find(path).Children())
      if (c->Name() == name && c->ActiveSelf()) ++n;
    return n;
  }

  MemoryPrefStore store_;
};

}  // namespace pellmoor::testing
