// A headless engine on the built asset folder with every component type the game registers, the text
// table and an in-memory preference store: scene and template files load here as the game loads them.
#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/NullBackend.h"
#include "platform/prefs/MemoryPrefStore.h"

namespace pellmoor::content {

class HeadlessGame {
 public:
  explicit HeadlessGame(const std::string& assetRoot);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  Engine& GetEngine() { return *engine_; }
  void Frames(int count);
  // Log lines that say a resource or a text was not found, since the engine started.
  std::vector<std::string> MissingLines() const;

  // Component type names the registry does not know.
  static std::set<std::string> UnknownTypes(const std::set<std::string>& types);
  // Registers every component type the game's scenes use (safe to call again).
  static void RegisterTypes();

 private:
  NullRenderer renderer_;
  NullAudio audio_;
  NullEvents events_;
  MemoryPrefStore store_;
  std::vector<std::string> lines_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace pellmoor::content
