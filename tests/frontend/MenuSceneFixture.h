// The real boot scene and "MenuScene", loaded headless on the null back end with an in-memory preference
// store and the game's text table, driven as a player drives them: key presses and taps on what is drawn.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "frontend/FrontendTypes.h"
#include "frontend/MainMenuManager.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/services/Ads.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/Widget.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {

class MenuSceneFixture : public EngineFixture {
 protected:
  MenuSceneFixture() {
    RegisterFrontendTypes();
    SecurePrefs::SetStore(&store_);
    SecurePrefs::InstallKeys();
    SecurePrefs::SeedKeyChoice(5);
    engine().GetResources().SetRoot(BuildAssetDir());
    TextTable& texts = TextTable::Instance();
    texts.Clear();
    texts.LoadFolder(engine().GetResources());
    texts.SetLanguage("English");
    // The ads question was answered on an earlier start; a test of the question asks it itself.
    AdService::Current().AnswerConsent(AdConsent::NonPersonalized);
  }
  ~MenuSceneFixture() override { SecurePrefs::SetStore(nullptr); }

  // From the boot scene to the first frame of the menu.
  MainMenuManager& Boot() {
    engine().Scenes().LoadNow("Boot");
    for (int i = 0; i < 5 && !MainMenuManager::Instance(); ++i) Frames(1);
    if (!MainMenuManager::Instance()) throw std::runtime_error("the boot scene did not open the menu");
    Frames(1);
    return Menu();
  }
  MainMenuManager& Menu() { return *MainMenuManager::Instance(); }
  std::string ActiveScene() { return engine().Scenes().Active() ? engine().Scenes().Active()->Name() : ""; }

  SceneObject& Ui(const std::string& path) { return Find("/UIRoot/" + path); }
  bool Shown(const std::string& path) { return Ui(path).ActiveInScene(); }
  std::string Text(const std::string& path) { return Ui(path).Get<Label>()->Text(); }

  // A key down for one frame, then up.
  void Press(Key key) {
    engine().GetInput().SetKey(key, true);
    Frames(1);
    engine().GetInput().SetKey(key, false);
    Frames(1);
  }
  // A tap on the middle of what the object draws, as a finger would give it.
  void Tap(const std::string& path) {
    const Widget* w = Ui(path).Get<Widget>();
    ASSERT_NE(w, nullptr) << path << " draws nothing to tap";
    ASSERT_TRUE(Ui(path).ActiveInScene()) << path << " is not shown";
    const Vec2 at = w->ScreenRect().center;
    engine().GetInput().TouchDown(0, at);
    Frames(1);
    engine().GetInput().TouchUp(0, at);
    Frames(1);
  }

  // A slot with a run in progress, as the play scene leaves it.
  void Occupy(int slot, int characterClass, std::int64_t gold,
              std::string_view artifacts = prefkeys::kDefaultArtifacts) {
    namespace s = prefkeys::slot;
    SecurePrefs::SetString(prefkeys::SlotKey(slot, s::kGameState), prefkeys::kGameStateContinue);
    SecurePrefs::SetInt(prefkeys::SlotKey(slot, s::kSelectCharacter), characterClass);
    SecurePrefs::SetLong(prefkeys::SlotKey(slot, s::kGold), gold);
    SecurePrefs::SetInt(prefkeys::SlotKey(slot, s::kGem), 7 + slot);
    SecurePrefs::SetInt(prefkeys::SlotKey(slot, s::kKey), 3);
    SecurePrefs::SetInt(prefkeys::SlotKey(slot, s::kRebirthCount), slot);
    SecurePrefs::SetString(prefkeys::SlotKey(slot, s::kArtifact), artifacts);
    SecurePrefs::SetInt(prefkeys::SlotKey(slot, s::kStr), 12);
    SecurePrefs::SetString(prefkeys::SlotKey(slot, s::kStateStage), "111000000000");
  }

  // Every entry of the store whose key starts with `prefix`, as text, companions included.
  std::map<std::string, std::string> Entries(std::string_view prefix = {}) {
    std::map<std::string, std::string> out;
    store_.ForEach([&](std::string_view key, const PrefEntry& e) {
      if (!key.starts_with(prefix)) return;
      std::string v = std::string(PrefKindName(e.kind)) + ":";
      if (e.kind == PrefKind::Int) v += std::to_string(e.intValue);
      if (e.kind == PrefKind::Float) v += std::to_string(e.floatValue);
      if (e.kind == PrefKind::Text) v += e.text;
      out[std::string(key)] = v;
    });
    return out;
  }

  MemoryPrefStore store_;
};

}  // namespace pellmoor::testing
