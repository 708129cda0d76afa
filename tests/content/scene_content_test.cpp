// Scene and template files of the built asset folder: each parses, every resource it names is built, and
// each loads and runs a few frames in a headless engine without a missing picture, sound or text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "ContentCheck.h"
#include "HeadlessGame.h"
#include "platform/engine/Scene.h"

namespace pellmoor::content {
namespace {

namespace fs = std::filesystem;

class BuiltSceneFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = AssetDir();
    if (root_.empty()) GTEST_SKIP() << "PELLMOOR_ASSET_DIR is not set; run through ctest";
  }
  std::vector<std::string> AllFiles() const {
    std::vector<std::string> files = JsonFilesUnder(root_, "scenes");
    for (auto& f : JsonFilesUnder(root_, "templates")) files.push_back(f);
    return files;
  }
  std::string root_;
};

std::string Join(const std::set<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

TEST_F(BuiltSceneFiles, EveryFileParsesAndEveryResourceItNamesIsBuilt) {
  const BuiltAssets assets(root_);
  const std::vector<std::string> files = AllFiles();
  ASSERT_FALSE(files.empty()) << "no scene or template files under " << root_;
  ASSERT_FALSE(JsonFilesUnder(root_, "scenes").empty()) << "no scene files under " << root_ << "/scenes";
  // Included documents are read with every file that includes them; each name is reported once.
  std::set<std::string> reported;
  std::size_t checked = 0;
  for (const std::string& file : files) {
    const FileScan scan = ScanAssetFile(root_, file);
    EXPECT_TRUE(scan.parsed) << scan.error;
    for (const SceneRef& ref : scan.refs) {
      if (ref.kind == RefKind::TextKey || ref.localTemplate) continue;
      ++checked;
      if (assets.Has(ref.kind, ref.value, false)) continue;
      if (!reported.insert(ref.file + ref.where + ref.value).second) continue;
      ADD_FAILURE() << ref.file << ": " << ref.where << ": the " << KindName(ref.kind) << " '" << ref.value
                    << "' is not in the built assets";
    }
  }
  // The effect templates alone name dozens of pictures: finding none means the walk is broken.
  EXPECT_GT(checked, 0u);
}

// The component types a file uses, with those of the template files it builds from (transitively).
std::set<std::string> TypesOf(const std::string& root, const FileScan& scan) {
  std::set<std::string> types = scan.types;
  std::set<std::string> seen;
  std::vector<std::string> todo;
  for (const SceneRef& r : scan.refs)
    if (r.kind == RefKind::Template && !r.localTemplate) todo.push_back(r.value);
  while (!todo.empty()) {
    const std::string t = todo.back();
    todo.pop_back();
    if (!seen.insert(t).second) continue;
    const std::string file = "templates/" + t + ".json";
    if (!fs::exists(fs::path(root) / file)) continue;
    const FileScan sub = ScanAssetFile(root, file);
    types.insert(sub.types.begin(), sub.types.end());
    for (const SceneRef& r : sub.refs)
      if (r.kind == RefKind::Template && !r.localTemplate) todo.push_back(r.value);
  }
  return types;
}

// Loads `text` as a scene and runs a few frames; every error and every missing name is a failure.
void LoadAndRun(const std::string& root, const std::string& name, const std::string* text,
                const std::string& what) {
  HeadlessGame game(root);
  try {
    if (text) {
      game.GetEngine().Scenes().LoadFromText(name, *text, what);
    } else {
      game.GetEngine().Scenes().LoadNow(name);
    }
    game.Frames(30);
  } catch (const std::exception& e) {
    ADD_FAILURE() << what << " does not load: " << e.what();
  }
  for (const std::string& line : game.MissingLines()) ADD_FAILURE() << what << " logs: " << line;
}

TEST_F(BuiltSceneFiles, EverySceneLoadsAndRunsHeadless) {
  std::map<std::string, std::set<std::string>> skipped;
  for (const std::string& file : JsonFilesUnder(root_, "scenes")) {
    SCOPED_TRACE(file);
    const FileScan scan = ScanAssetFile(root_, file);
    if (!scan.parsed) continue;  // reported by the parse test
    const std::set<std::string> unknown = HeadlessGame::UnknownTypes(TypesOf(root_, scan));
    if (!unknown.empty()) {
      skipped[file] = unknown;
      continue;
    }
    std::string name = file.substr(std::string("scenes/").size());
    name.resize(name.size() - std::string(".json").size());
    LoadAndRun(root_, name, nullptr, file);
  }
  if (!skipped.empty()) {
    std::ostringstream why;
    for (const auto& [file, types] : skipped)
      why << file << " uses component types no registration function makes yet: " << Join(types) << ". ";
    GTEST_SKIP() << why.str();
  }
}

// Template files are built on demand (effect pools, the sound manager made on first use): each one alone
// in an empty scene must configure and run.
TEST_F(BuiltSceneFiles, EveryTemplateFileBuildsAndRunsHeadless) {
  std::map<std::string, std::set<std::string>> skipped;
  for (const std::string& file : JsonFilesUnder(root_, "templates")) {
    SCOPED_TRACE(file);
    const FileScan scan = ScanAssetFile(root_, file);
    if (!scan.parsed) continue;
    const std::string path = file.substr(std::string("templates/").size(), file.size() - 15);
    // Documents (shared template sets for "include") are loaded with the scenes that include them.
    std::string head;
    {
      std::ifstream in(fs::path(root_) / file);
      std::ostringstream ss;
      ss << in.rdbuf();
      head = ss.str();
    }
    const auto doc = nlohmann::json::parse(head, nullptr, false);
    if (doc.is_object() && (doc.contains("objects") || doc.contains("templates") || doc.contains("include")))
      continue;
    const std::set<std::string> unknown = HeadlessGame::UnknownTypes(TypesOf(root_, scan));
    if (!unknown.empty()) {
      skipped[file] = unknown;
      continue;
    }
    const std::string scene = nlohmann::json{{"objects", {{{"template", path}}}}}.dump();
    LoadAndRun(root_, "TemplateCheck", &scene, file);
  }
  if (!skipped.empty()) {
    std::ostringstream why;
    for (const auto& [file, types] : skipped)
      why << file << " uses component types no registration function makes yet: " << Join(types) << ". ";
    GTEST_SKIP() << why.str();
  }
}

}  // namespace
}  // namespace pellmoor::content
