#include "support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>

namespace pellmoor::testing {
namespace fs = std::filesystem;

std::string BuildAssetDir() {
  if (const char* dir = std::getenv("PELLMOOR_ASSET_DIR"); dir && *dir) return dir;
  return {};
}

EngineFixture::EngineFixture() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "engine";
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  tempDir_ =
      (fs::temp_directory_path() / ("pellmoor_test_" + name + "_" + std::to_string(::getpid()))).string();
  fs::create_directories(tempDir_);
  log::SetSink([this](LogLevel, std::string_view line) { logs_.emplace_back(line); });
  EngineConfig config;
  config.assetRoot = tempDir_;
  config.seed = 7;
  engine_ = std::make_unique<Engine>(config, &renderer_, &audio_, &events_);
}

EngineFixture::~EngineFixture() {
  engine_.reset();
  log::ResetSink();
  std::error_code ec;
  fs::remove_all(tempDir_, ec);
}

Scene& EngineFixture::Load(const std::string& json, const std::string& name) {
  return engine_->Scenes().LoadFromText(name, json, "scenes/" + name + ".json");
}

SceneObject& EngineFixture::Find(const std::string& path) {
  SceneObject* o = engine_->Scenes().Active()->FindPath(path);
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

void EngineFixture::Frames(int count, double seconds) {
  for (int i = 0; i < count; ++i) engine_->RunFrame(seconds);
}

bool EngineFixture::Logged(const std::string& fragment) const {
  for (const auto& l : logs_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace pellmoor::testing
