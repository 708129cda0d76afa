// Loads scenes by name from scene files ("MainScene" -> scenes/MainScene.json): at the end of the frame, or
// in the background over several frames with progress. Objects marked to survive a scene change live in a
// scene of their own that is never unloaded.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"

namespace pellmoor {

class Engine;

struct LoadProgress {
  std::string scene;
  float progress = 0;  // 0..1
  bool done = false;
  bool failed = false;
  std::string error;
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // The scene being played (may be null before the first load).
  Scene* Active() const { return active_.get(); }
  // The scene of the objects kept across scene changes.
  Scene& Persistent() { return *persistent_; }
  // Scenes in dispatch order: the persistent one, then the active one.
  std::size_t LiveScenes(Scene* out[2]) const;

  // Loads a scene now; throws SceneError. Used at start and by tests.
  Scene& LoadNow(const std::string& name);
  // Loads a scene from a JSON text (tests, tools); `file` names it in messages.
  Scene& LoadFromText(const std::string& name, const std::string& text, const std::string& file);
  // Loads at the end of the current frame.
  void Load(const std::string& name);
  // Starts a background load; the scene switches in at the end of the frame in which it completes.
  std::shared_ptr<const LoadProgress> LoadInBackground(const std::string& name);
  bool LoadPending() const { return !pendingName_.empty() || background_ != nullptr; }

  // How many times each scene has been loaded and switched in, by name (the run report's scene_loads).
  const std::map<std::string, int, std::less<>>& LoadCounts() const { return loadCounts_; }

  // Moves a root object of the active scene into the persistent scene.
  void KeepAcrossScenes(SceneObject& root);

  // What a failed end-of-frame load does: by default the error is logged and the old scene stays.
  std::function<void(const std::string& error)> onLoadError;

  // Engine side: runs queued loads and steps background loads; true if the scene changed.
  bool EndOfFrame();
  void Init();
  void UnloadAll();

 private:
  struct Background;
  std::unique_ptr<Scene> Build(const std::string& name, const std::shared_ptr<const nlohmann::json>& doc,
                               const std::string& file);
  void Switch(std::unique_ptr<Scene> next);
  std::string SceneFile(const std::string& name) const;

  Engine& engine_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::string pendingName_;
  std::unique_ptr<Background> background_;
  std::map<std::string, int, std::less<>> loadCounts_;
};

}  // namespace pellmoor
