// Resource names the code writes as literals, and the pictures the data tables name, exist in the built
// asset folder. The reader of the sources is checked first on a small source of its own, since a reader
// that finds nothing would let every check pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "ContentCheck.h"
#include "combat/BossManager.h"
#include "combat/BossPattern.h"
#include "combat/CombatRegistration.h"
#include "core/CsvGrid.h"
#include "core/DataTables.h"
#include "platform/engine/Registry.h"
#include "play/PlayTypes.h"
#include "progression/ProgressionRegistration.h"

namespace pellmoor::content {
namespace {

constexpr const char* kSample = R"src(// A source with every shape the checks must read.
#include "ui/not_a_resource.h"
// res.LoadPicture("texture/in_a_comment");
/* "ui/in_a_block_comment"
   still the comment */
void Sample() {
  res.LoadPicture("texture/monster/" + name + "_1");
  res.LoadPicture(std::string("texture/map/stage") + std::to_string(n));
  res.LoadPictures("texture/deco");
  sound->PlayBGM(record.name == "Red Dragon" ? "sfx_bgm_finalboss" : "sfx_bgm_boss", 0.35f);
  gm->Play_Effect_Sound("hit", false, 0.65f);
  fx->Play_Fx("FX_Heal", pos);
  sprite->SetSpriteName("icon_gold");
  const char* split = "texture/"
                      "joined";
  label->SetKey("Play_Shop");
  TextTable::Instance().Get("Progress");
  TextTable& texts = TextTable::Instance();
  texts.Get("Grade" + std::to_string(g));
  other.Get("NotAKey");
  PickupMessage(std::to_string(n) + "X", pos, 1, 1);
  PickupMessage("NoGold", pos, 0, 1.0f);
  const char c = '"';
  auto raw = R"x(texture/raw)x";
  sprite->SetSpriteName(props.Text("name"));
  constexpr std::string_view kHitSoundPrefix = "sfx_se_normal_hit_0";
}
)src";

// The parts of a CodeRef the sample test compares; file and context are left out.
struct Expected {
  int line;
  RefKind kind;
  std::string value;
  bool prefix;
};

// Keeps the reader's order, which matters because the vectors are compared element by element.
std::vector<Expected> Strip(const std::vector<CodeRef>& refs) {
  std::vector<Expected> out;
  for (const CodeRef& r : refs) out.push_back({r.line, r.kind, r.value, r.prefix});
  return out;
}

// EXPECT_EQ on two vectors of Expected needs this.
bool operator==(const Expected& a, const Expected& b) {
  return a.line == b.line && a.kind == b.kind && a.value == b.value && a.prefix == b.prefix;
}

// GoogleTest finds this by argument lookup and uses it to print a failed comparison, so a mismatch
// shows line, kind and value instead of raw bytes.
void PrintTo(const Expected& e, std::ostream* os) {
  *os << e.line << " " << KindName(e.kind) << " '" << e.value << "'" << (e.prefix ? " (prefix)" : "");
}

TEST(SourceReader, FindsLiteralNamesAndCallArgumentsButNotCommentsConditionsOrTails) {
  const std::vector<Token> tokens = Tokenize(kSample);
  const std::vector<Expected> resources = Strip(ResourceRefs(tokens, "sample.cpp"));
  const std::vector<Expected> want = {
      {7, RefKind::Picture, "texture/monster/", true},       {8, RefKind::Picture, "texture/map/stage", true},
      {9, RefKind::Picture, "texture/deco", false},          {10, RefKind::SoundName, "sfx_bgm_boss", false},
      {10, RefKind::SoundName, "sfx_bgm_finalboss", false},  {11, RefKind::SoundName, "hit", false},
      {12, RefKind::Template, "Effect/PS/FX_Heal", false},   {13, RefKind::Picture, "ui/icon_gold", false},
      {14, RefKind::Picture, "texture/joined", false},       {24, RefKind::Picture, "texture/raw", false},
      {26, RefKind::SoundName, "sfx_se_normal_hit_0", true},
  };
  EXPECT_EQ(resources, want);

  std::set<std::string> tables;
  TextTableNames(tokens, tables);
  EXPECT_EQ(tables, std::set<std::string>{"texts"});
  const std::vector<Expected> keys = Strip(TextKeyRefs(tokens, "sample.cpp", tables));
  const std::vector<Expected> wantKeys = {
      {16, RefKind::TextKey, "Play_Shop", false},
      {17, RefKind::TextKey, "Progress", false},
      {19, RefKind::TextKey, "Grade", true},
      {22, RefKind::TextKey, "NoGold", false},
  };
  EXPECT_EQ(keys, wantKeys);
}

class BuiltAssetsTest : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so the tests below can rely on root_ being
  // non-empty.
  void SetUp() override {
    root_ = AssetDir();
    if (root_.empty()) GTEST_SKIP() << "PELLMOOR_ASSET_DIR is not set; run through ctest";
  }
  std::string root_;
};

TEST_F(BuiltAssetsTest, EveryResourceNameTheCodeWritesIsBuilt) {
  const BuiltAssets assets(root_);
  std::size_t found = 0;
  for (const SourceFile& src : ReadSources(SourceDir())) {
    for (const CodeRef& ref : ResourceRefs(src.tokens, src.path)) {
      // Counted before the lookup, so the total measures what the reader found, whether or not it
      // is built. The lookup is an EXPECT, so one run lists every missing name.
      ++found;
      EXPECT_TRUE(assets.Has(ref.kind, ref.value, ref.prefix))
          << src.path << ":" << ref.line << ": " << ref.context << " names the " << KindName(ref.kind)
          << (ref.prefix ? " prefix '" : " '") << ref.value << "', which the build does not make";
    }
  }
  // The play scene alone loads pictures and music by fixed names.
  EXPECT_GT(found, 10u) << "the source reader found almost no resource names: is it still reading src/?";
}

// A file that can't be opened gives an empty string, not an error; the callers have to notice it
// through the loaders or their own checks. Binary mode keeps the bytes as they were built.
std::string ReadTable(const std::string& root, const std::string& name) {
  std::ifstream in(root + "/tables/" + name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(BuiltAssetsTest, EveryPictureTheDataTablesNameIsBuilt) {
  const BuiltAssets assets(root_);
  // The row is the index in the loaded vector, counted from 0, not a line of the CSV file.
  auto check = [&](const std::string& table, std::size_t row, const std::string& path) {
    EXPECT_TRUE(assets.Has(RefKind::Picture, path, false))
        << "tables/" << table << " row " << row << " names the picture '" << path
        << "', which the build does not make";
  };
  try {
    const auto monsters = LoadMonsterData(CsvGrid::Split(ReadTable(root_, "monster.csv")));
    for (std::size_t i = 0; i < monsters.size(); ++i) {
      check("monster.csv", i, monsters[i].texture1Path);
      check("monster.csv", i, monsters[i].texture2Path);
    }
    const auto items = LoadItemData(CsvGrid::Split(ReadTable(root_, "item.csv")));
    for (std::size_t i = 0; i < items.size(); ++i) check("item.csv", i, items[i].itemTexturePath);
    const auto foods = LoadFoodData(CsvGrid::Split(ReadTable(root_, "food.csv")));
    for (std::size_t i = 0; i < foods.size(); ++i) check("food.csv", i, foods[i].foodTexturePath);
    // A table with no rows would pass the loops above without a single check.
    EXPECT_FALSE(monsters.empty() || items.empty() || foods.empty());
  } catch (const TableError& e) {
    FAIL() << "a built table does not load: " << e.what();
  }
}

TEST_F(BuiltAssetsTest, EveryBossOfTheMonsterTableHasAPatternAndEveryPatternABoss) {
  // BossManager's component type must be in the registry before TypeOf can find it, and the
  // pattern parser needs that type.
  RegisterPlayTypes();
  RegisterCombatTypes();
  RegisterProgressionTypes();
  const ComponentType* ops = TypeRegistry::Get().TypeOf<BossManager>();
  // An ASSERT, since the pointer is dereferenced below.
  ASSERT_NE(ops, nullptr);
  try {
    const auto monsters = LoadMonsterData(CsvGrid::Split(ReadTable(root_, "monster.csv")));
    const BossPatterns patterns =
        BossPatterns::Parse(ReadTable(root_, "boss.json"), "tables/boss.json", *ops);
    // The rows prove that each boss in the table has a pattern; this set then proves that each
    // boss number occurs in the table. Several rows may name the same boss.
    std::set<BossList> inTable;
    for (std::size_t i = 0; i < monsters.size(); ++i) {
      const BossList boss = BossTypeOfName(monsters[i].name);
      // The stage's last level is its boss.
      if (i % 10 == 9) {
        // Rows count from 0 and a stage takes ten, so this applies to rows 9, 19, 29 and so on.
        EXPECT_NE(boss, BossList::Monster)
            << "tables/monster.csv row " << i << " '" << monsters[i].name << "' ends a stage but is no boss";
      }
      // Ordinary monsters need no pattern. This comes after the stage check, which has to see them
      // to fail. A boss on any other row still goes on to the pattern lookup.
      if (boss == BossList::Monster) continue;
      inTable.insert(boss);
      EXPECT_NE(patterns.Find(boss), nullptr) << "tables/monster.csv row " << i << " '" << monsters[i].name
                                              << "' has no pattern in tables/boss.json";
    }
    // Walks boss numbers 1 to 12 without asking patterns. If all are in the table and the loop
    // above found a pattern for each, the two files agree on these twelve.
    for (int b = 1; b <= 12; ++b)
      EXPECT_TRUE(inTable.count(static_cast<BossList>(b)))
          << "tables/boss.json has a pattern for boss " << b << ", which no row of tables/monster.csv is";
  } catch (const TableError& e) {
    FAIL() << "a built table does not load: " << e.what();
  } catch (const BossPatternError& e) {
    FAIL() << "the built boss file does not load: " << e.what();
  }
}

}  // namespace
}  // namespace pellmoor::content
