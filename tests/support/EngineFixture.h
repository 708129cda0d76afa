// A headless engine on the null back end, with helpers to load a scene from JSON text and run frames.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/NullBackend.h"

namespace pellmoor::testing {

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture();
  ~EngineFixture() override;

  Engine& engine() { return *engine_; }
  Scene& Load(const std::string& json, const std::string& name = "Test");
  SceneObject& Find(const std::string& path);
  // Runs frames of 1/60 s (or `seconds` each).
  void Frames(int count, double seconds = 1.0 / 60.0);
  // Log lines captured since the fixture started.
  const std::vector<std::string>& Logs() const { return logs_; }
  bool Logged(const std::string& fragment) const;
  // A temporary folder removed with the fixture.
  const std::string& TempDir() const { return tempDir_; }

  NullRenderer renderer_;
  NullAudio audio_;
  NullEvents events_;

 private:
  std::string tempDir_;
  std::vector<std::string> logs_;
  std::unique_ptr<Engine> engine_;
};

// The asset folder of the build (PELLMOOR_ASSET_DIR in the environment, set by ctest).
std::string BuildAssetDir();

}  // namespace pellmoor::testing
