// The picture generator: two runs give the same bytes, every picture the game loads by a fixed path is
// made, every table name gets its pictures, and bad table rows are skipped without a picture landing
// outside the asset folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Runs the generator without a shell; returns its exit status.
int RunArtgen(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string exe = PELLMOOR_ARTGEN_EXE;
  argv.push_back(exe.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1), dup2(null, 2);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ArtgenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("artgen_test_" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  std::map<std::string, std::string> Files(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = ReadAll(e.path());
    return out;
  }

  std::set<std::string> Index(const fs::path& dir) {
    std::set<std::string> paths;
    std::ifstream f(dir / "texture-index.txt");
    for (std::string line; std::getline(f, line);) paths.insert(line);
    return paths;
  }

  fs::path root_;
  const std::string tables_ = std::string(PELLMOOR_SOURCE_DIR) + "/assets/tables";
};

TEST_F(ArtgenTest, TwoRunsWriteTheSameBytesAndEveryIndexedPicture) {
  ASSERT_EQ(RunArtgen({"--out", (root_ / "a").string(), "--tables", tables_}), 0);
  ASSERT_EQ(RunArtgen({"--out", (root_ / "b").string(), "--tables", tables_}), 0);
  auto a = Files(root_ / "a"), b = Files(root_ / "b");
  ASSERT_EQ(a.size(), b.size());
  for (auto& [name, bytes] : a) {
    ASSERT_TRUE(b.count(name)) << name;
    EXPECT_TRUE(bytes == b[name]) << name << " differs between two runs";
  }
  // The index lists exactly the pictures written, each a real PNG.
  auto index = Index(root_ / "a");
  size_t pngs = 0;
  for (auto& [name, bytes] : a)
    if (name.size() > 4 && name.substr(name.size() - 4) == ".png") {
      ++pngs;
      EXPECT_TRUE(index.count(name.substr(0, name.size() - 4))) << name << " is not in the index";
      EXPECT_EQ(bytes.substr(1, 3), "PNG") << name;
    }
  EXPECT_EQ(pngs, index.size());
}

TEST_F(ArtgenTest, MakesThePicturesTheGameLoadsByPathAndOnePerTableName) {
  ASSERT_EQ(RunArtgen({"--out", root_.string(), "--tables", tables_}), 0);
  auto index = Index(root_);
  std::vector<std::string> expected = {"texture/character/Knight M_1",
                                       "texture/character/Knight M_2",
                                       "texture/character/Sorcerer_1",
                                       "texture/character/Sorcerer_2",
                                       "texture/character/Lunar_Knight M_1",
                                       "texture/character/Lunar_Knight M_2",
                                       "texture/character/Lunar_Sorcerer_1",
                                       "texture/character/Lunar_Sorcerer_2",
                                       "texture/character/Angel_1",
                                       "texture/character/Angel_2",
                                       "texture/character/Princess_1",
                                       "texture/character/Princess_2",
                                       "texture/bonfire/bonfire_1",
                                       "texture/bonfire/bonfire_2",
                                       "texture/sk_sword",
                                       "texture/sk_fire",
                                       "texture/chest/chest_1",
                                       "texture/chest/chest_2",
                                       "ui/icon_gold",
                                       "ui/icon_gem",
                                       "ui/icon_key",
                                       "ui/icon_potion_hp",
                                       "ui/icon_potion_mp",
                                       "ui/panel",
                                       "ui/bar_hp_fill",
                                       "ui/frame_slot",
                                       "ui/checkbox",
                                       "ui/button_green",
                                       "ui/arrow_left",
                                       "ui/arrow_right"};
  for (int i = 1; i <= 20; ++i) expected.push_back("texture/artifact/" + std::to_string(i));
  for (int i = 1; i <= 12; ++i) {
    expected.push_back("texture/map/stage" + std::to_string(i));
    expected.push_back("texture/map/stage" + std::to_string(i) + "_sky");
  }
  for (int i = 1; i <= 10; ++i) expected.push_back("ui/tile" + std::to_string(i));
  for (int i = 1; i <= 9; ++i) expected.push_back("ui/coin_" + std::to_string(i));
  for (int n = 1; n <= 12; ++n)  // the menu's name rule: "0" before two digits, "00" before one
    expected.push_back("texture/map_nocolor/menu_background_" + std::string(n > 9 ? "0" : "00") +
                       std::to_string(n));
  for (const char* fx :
       {"FX_Attack",      "FX_Attack_Way",  "FX_BossDeath",   "FX_Ghost",    "FX_Destroy001",
        "FX_Destroy005",  "FX_Explosion",   "FX_Heal",        "FX_Jump",     "FX_Lightning",
        "FX_Artifact",    "FX_HiddenJewel", "FX_UseArtifact", "effect05_01", "effect05_03",
        "effect07",       "effect08",       "effect02",       "effect03",    "Boss_effect_01",
        "Boss_effect_10", "Boss_effect_12"})
    expected.push_back(std::string("texture/effect/") + fx + "_1");
  for (auto& e : expected) EXPECT_TRUE(index.count(e)) << e;

  // Special items: six, the fifth character of each name is its kind 1..6 in name order.
  std::vector<std::string> special;
  for (auto& p : index)
    if (p.rfind("texture/special/", 0) == 0) special.push_back(p.substr(16));
  ASSERT_EQ(special.size(), 6u);
  for (size_t i = 0; i < special.size(); ++i) EXPECT_EQ(special[i][4], char('1' + i)) << special[i];
  EXPECT_EQ(
      std::count_if(index.begin(), index.end(), [](auto& p) { return p.rfind("texture/deco/", 0) == 0; }), 5);

  // Every monster name (column 1) has two walking frames, every item name its picture.
  std::istringstream monsters(ReadAll(tables_ + "/monster.csv"));
  int rows = 0;
  for (std::string line; std::getline(monsters, line); ++rows) {
    std::string name = line.substr(line.find(',') + 1);
    name = name.substr(0, name.find(','));
    EXPECT_TRUE(index.count("texture/monster/" + name + "_1")) << name;
    EXPECT_TRUE(index.count("texture/monster/" + name + "_2")) << name;
  }
  EXPECT_GE(rows, 120);
  std::istringstream items(ReadAll(tables_ + "/item.csv"));
  for (std::string line; std::getline(items, line);) {
    std::string name = line.substr(line.find(',') + 1);
    name = name.substr(0, name.find(','));
    EXPECT_TRUE(index.count("texture/item/" + name)) << name;
  }
}

TEST_F(ArtgenTest, BadRowsAreSkippedAndNamesNeverLeaveTheAssetFolder) {
  fs::path tables = root_ / "tables";
  fs::create_directories(tables);
  std::ofstream(tables / "monster.csv") << "1000,Slime,1,5,0,0,20,3,100\r\n"
                                        << "oops\n"
                                        << "1002,../../escaped,3,5,0,0,20,3,100\n"
                                        << "1003,\"Slime, the Second\",4,5,0,0,20,3,100\n"
                                        << "1004,Slime\n";  // the same name again: one picture set
  std::ofstream(tables / "item.csv") << "2000,Wooden Sword,1,0,5,10,1,3,1,2,0\n2001,Broken,x,0\n";
  // no food table at all
  fs::path out = root_ / "out" / "assets";
  ASSERT_EQ(RunArtgen({"--out", out.string(), "--tables", tables.string()}), 0);
  auto index = Index(out);
  EXPECT_TRUE(index.count("texture/monster/Slime_1"));
  EXPECT_TRUE(index.count("texture/monster/Slime, the Second_2"));
  EXPECT_TRUE(index.count("texture/item/Wooden Sword"));
  EXPECT_FALSE(index.count("texture/item/Broken"));
  for (auto& p : index) EXPECT_EQ(p.find(".."), std::string::npos) << p;
  EXPECT_FALSE(fs::exists(root_ / "escaped_1.png"));
  EXPECT_FALSE(fs::exists(root_ / "out" / "escaped_1.png"));
  // Two different names never share a look.
  EXPECT_NE(ReadAll(out / "texture/monster/Slime_1.png"),
            ReadAll(out / "texture/monster/Slime, the Second_1.png"));

  // A rename removes the old pictures on the next run.
  std::ofstream(tables / "monster.csv", std::ios::trunc) << "1000,Jelly,1,5,0,0,20,3,100";
  ASSERT_EQ(RunArtgen({"--out", out.string(), "--tables", tables.string()}), 0);
  EXPECT_TRUE(fs::exists(out / "texture/monster/Jelly_1.png"));
  EXPECT_FALSE(fs::exists(out / "texture/monster/Slime_1.png"));
  EXPECT_TRUE(fs::exists(out / "texture/item/Wooden Sword.png"));
}

TEST_F(ArtgenTest, RefusesAMissingOutputFolderArgument) {
  EXPECT_EQ(RunArtgen({"--tables", tables_}), 2);
  EXPECT_EQ(RunArtgen({"--out"}), 2);
}

}  // namespace
