// The asset index: every file under the root by its path without extension, whatever form the root was
// given in (trailing slash, "./", ".." inside), and a picture wins over a same-named file beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"

namespace pellmoor {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder, since the name joins the run's seed with the test's name. The
// member root_ is the folder the tests hand to the index, and TearDown deletes the tree again.
class ResourcesIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("pellmoor-index-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of an interrupted run would show up as extra entries in the listing; a folder that
    // doesn't exist is no error here.
    fs::remove_all(root_);
    for (const char* f : {"Sounds/sfx_a.wav", "Sounds/sfx_b.ogg", "texture/monster/Slime_1.png",
                          "texture/monster/Slime_1.json", "scenes/Main.json", "top.txt"}) {
      fs::create_directories((root_ / f).parent_path());
      // The stream is a temporary, so the file is written and closed before the next one starts.
      std::ofstream(root_ / f) << "x";
    }
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(ResourcesIndexTest, PathsAreTheSameForEveryFormOfTheRoot) {
  const std::string plain = root_.string();
  const std::string parent = root_.parent_path().string();
  // All five spell the same folder. The form with "scenes/.." relies on SetUp having made that
  // subfolder.
  const std::vector<std::string> roots = {plain, plain + "/", plain + "/.", plain + "/scenes/..",
                                          parent + "/./" + root_.filename().string()};
  for (const std::string& root : roots) {
    SCOPED_TRACE(root);
    Resources r;
    r.SetRoot(root);
    EXPECT_EQ(r.List("Sounds"), (std::vector<std::string>{"Sounds/sfx_a", "Sounds/sfx_b"}));
    EXPECT_TRUE(r.Exists("top"));
    EXPECT_TRUE(r.Exists("scenes/Main"));
    EXPECT_TRUE(r.FilePath("texture/monster/Slime_1").ends_with("Slime_1.png"));
    EXPECT_TRUE(r.FilePath("Sounds/sfx_b").ends_with(".ogg"));
    // The extension is no part of the key: "Sounds/sfx_b" is found, the full file name is not.
    EXPECT_FALSE(r.Exists("Sounds/sfx_b.ogg"));
    EXPECT_TRUE(fs::exists(r.FilePath("Sounds/sfx_a")));
  }
}

}  // namespace
}  // namespace pellmoor
