/*
 * Builds each scene aside and swaps it in whole, so at most one active scene runs beside the
 * persistent one. Every successful load, whether direct, queued or in the background, ends in
 * Switch. Load and LoadInBackground only record a request; EndOfFrame does the work, and a queued
 * name takes precedence over a background load, which it discards. Init must run before Persistent
 * or KeepAcrossScenes, since both dereference persistent_.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"

namespace pellmoor {

// One background load, kept between calls of EndOfFrame. The builder refers to the scene and reads
// from the document, so it is declared after both and destroyed before them.
struct SceneManager::Background {
  std::string name;
  std::string file;
  std::shared_ptr<const nlohmann::json> doc;
  std::unique_ptr<Scene> scene;
  std::unique_ptr<SceneBuilder> builder;
  std::size_t rootsBuilt = 0;
  std::size_t rootCount = 0;
  // 0 reads the document, 1 the templates, 2 builds roots, 3 configures and switches.
  int stage = 0;
  std::shared_ptr<LoadProgress> progress;
};

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}
SceneManager::~SceneManager() = default;

void SceneManager::Init() {
  persistent_ = std::make_unique<Scene>(engine_, "(kept)");
  persistent_->GoLive();
}

void SceneManager::UnloadAll() {
  background_.reset();
  active_.reset();
  persistent_.reset();
}

std::size_t SceneManager::LiveScenes(Scene* out[2]) const {
  std::size_t n = 0;
  if (persistent_) out[n++] = persistent_.get();
  if (active_) out[n++] = active_.get();
  return n;
}

std::string SceneManager::SceneFile(const std::string& name) const { return "scenes/" + name + ".json"; }

// Changes none of the manager's own state, so a SceneError thrown here leaves the active scene in
// place.
std::unique_ptr<Scene> SceneManager::Build(const std::string& name,
                                           const std::shared_ptr<const nlohmann::json>& doc,
                                           const std::string& file) {
  if (!doc) throw SceneError(file + ": the scene file is missing or empty");
  auto scene = std::make_unique<Scene>(engine_, name);
  SceneBuilder builder(*scene, file);
  builder.LoadDocument(doc);
  builder.ConfigureAll();
  return scene;
}

// `next` must not be null. active_ is set before GoLive, so code that runs as the scene goes live
// already finds it through Active().
void SceneManager::Switch(std::unique_ptr<Scene> next) {
  // The old scene goes first, so its managers' instances are cleared before the new ones set theirs.
  active_.reset();
  active_ = std::move(next);
  ++loadCounts_[active_->Name()];
  active_->GoLive();
}

Scene& SceneManager::LoadNow(const std::string& name) {
  const std::string file = SceneFile(name);
  Switch(Build(name, engine_.GetResources().Document(file), file));
  active_->RunPendingStarts();
  return *active_;
}

Scene& SceneManager::LoadFromText(const std::string& name, const std::string& text, const std::string& file) {
  if (text.empty()) throw SceneError(file + ": the scene file is missing or empty");
  Switch(Build(name, std::make_shared<const nlohmann::json>(ParseSceneText(text, file)), file));
  active_->RunPendingStarts();
  return *active_;
}

void SceneManager::Load(const std::string& name) { pendingName_ = name; }

// Reads nothing yet, and drops a background load already under way along with its half-built
// scene. The progress is shared, so the caller can still read it after background_ is gone.
std::shared_ptr<const LoadProgress> SceneManager::LoadInBackground(const std::string& name) {
  background_ = std::make_unique<Background>();
  background_->name = name;
  background_->file = SceneFile(name);
  background_->progress = std::make_shared<LoadProgress>();
  background_->progress->scene = name;
  return background_->progress;
}

void SceneManager::KeepAcrossScenes(SceneObject& root) {
  if (root.Parent()) root.SetParent(nullptr, true);
  if (&root.OwnerScene() != persistent_.get()) root.OwnerScene().TransferRoot(root, *persistent_);
}

bool SceneManager::EndOfFrame() {
  if (!pendingName_.empty()) {
    // Emptied before the build, so a failing scene is not tried again every frame and a Load made
    // while the new scene goes live stays queued.
    const std::string name = std::exchange(pendingName_, {});
    background_.reset();
    try {
      // A scene that came before (a retry) is built from its kept documents: no file read, no parsing.
      const std::string file = SceneFile(name);
      Switch(Build(name, engine_.GetResources().Document(file), file));
      return true;
    } catch (const SceneError& e) {
      log::Error(e.what());
      if (onLoadError) onLoadError(e.what());
      return false;
    }
  }
  if (!background_) return false;
  Background& bg = *background_;
  try {
    // A few roots per frame keep the frame short while the progress bar moves.
    switch (bg.stage) {
      case 0:
        bg.doc = engine_.GetResources().Document(bg.file);
        if (!bg.doc) throw SceneError(bg.file + ": the scene file is missing or empty");
        bg.progress->progress = 0.1f;
        bg.stage = 1;
        return false;
      case 1:
        bg.scene = std::make_unique<Scene>(engine_, bg.name);
        bg.builder = std::make_unique<SceneBuilder>(*bg.scene, bg.file);
        bg.builder->LoadTemplates(bg.doc);
        // Without an "objects" array the count stays 0, and stage 2 takes a single call.
        if (auto o = bg.doc->find("objects"); o != bg.doc->end() && o->is_array()) bg.rootCount = o->size();
        bg.progress->progress = 0.3f;
        bg.stage = 2;
        return false;
      case 2:
        // At most four roots a call: with 10 roots, rootsBuilt goes 4, 8, 10 and the progress
        // 0.54, 0.78, 0.9.
        bg.rootsBuilt += bg.builder->BuildRoots(*bg.doc, bg.rootsBuilt, 4);
        bg.progress->progress =
            0.3f + 0.6f * (bg.rootCount ? static_cast<float>(bg.rootsBuilt) / static_cast<float>(bg.rootCount)
                                        : 1.0f);
        if (bg.rootsBuilt >= bg.rootCount) bg.stage = 3;
        return false;
      default: {
        bg.builder->ConfigureAll();
        bg.builder.reset();
        // Taken out first, because the reset destroys bg and what it still holds.
        auto progress = bg.progress;
        auto scene = std::move(bg.scene);
        background_.reset();
        Switch(std::move(scene));
        progress->progress = 1;
        progress->done = true;
        return true;
      }
    }
  } catch (const SceneError& e) {
    log::Error(e.what());
    bg.progress->failed = true;
    bg.progress->done = true;
    bg.progress->error = e.what();
    if (onLoadError) onLoadError(e.what());
    background_.reset();
    return false;
  }
}

}  // namespace pellmoor
