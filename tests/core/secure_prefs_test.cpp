// The tamper digest layer: what it stores, what it gives back, and every way a read falls back to the
// caller's default.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include "core/SecurePrefs.h"
#include "pellmoor/Settings.h"
#include "platform/engine/Log.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "support/AllocCounter.h"

namespace pellmoor {
namespace {

// The digest as the saved state defines it, computed here on its own.
std::string ExpectedDigest(const std::string& tag, int keyIndex, const std::string& valueText) {
  return SecurePrefs::Md5(tag + "_" + settings::kPrefsPrivateKey + "_" + settings::kPrefsKeys[keyIndex] +
                          "_" + valueText);
}

class SecurePrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SecurePrefs::SetStore(&store_);
    SecurePrefs::InstallKeys();
    SecurePrefs::SeedKeyChoice(7);
  }
  void TearDown() override { SecurePrefs::SetStore(nullptr); }
  // The stored digest is the one made from the given tag and value text with the recorded key index.
  void ExpectDigestOver(const std::string& key, const std::string& tag, const std::string& valueText) {
    int index = store_.GetInt(key + "_used_key");
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 5);
    EXPECT_EQ(store_.GetString(key + "_encryption_check"), ExpectedDigest(tag, index, valueText)) << key;
  }
  MemoryPrefStore store_;
};

TEST(Md5, MatchesTheReferenceVectors) {
  EXPECT_EQ(SecurePrefs::Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(SecurePrefs::Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(SecurePrefs::Md5("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
  EXPECT_EQ(
      SecurePrefs::Md5("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
      "57edf4a22be3c955ac49da2e2107b67a");
}

TEST_F(SecurePrefsTest, AFreshStoreGivesDefaultsAndGainsNothingFromReading) {
  EXPECT_EQ(SecurePrefs::GetInt("optionBGM", 1), 1);
  EXPECT_EQ(SecurePrefs::GetInt("SlotPos"), 0);
  EXPECT_EQ(SecurePrefs::GetLong("Slot0_gold", 77), 77);
  EXPECT_EQ(SecurePrefs::GetFloat("Slot0_playTime", 1.5f), 1.5f);
  EXPECT_EQ(SecurePrefs::GetString("Slot0_GameState", "new"), "new");
  EXPECT_EQ(SecurePrefs::GetString("GameMode"), "");
  EXPECT_FALSE(SecurePrefs::HasKey("optionBGM"));
  EXPECT_EQ(store_.Size(), 0u);
  EXPECT_FALSE(store_.HasPendingChanges());
}

// Each value is three entries: the value in its kind, the digest and the key index.
TEST_F(SecurePrefsTest, EachTypeStoresItsValueAndADigestOverItsValueText) {
  SecurePrefs::SetInt("SlotPos", -5);
  SecurePrefs::SetLong("Slot0_gold", 5'000'000'000LL);
  SecurePrefs::SetFloat("Slot0_playTime", 2.5f);
  SecurePrefs::SetString("Slot0_StateStage", "110000000000");
  EXPECT_EQ(store_.Size(), 12u);

  EXPECT_EQ(store_.GetInt("SlotPos"), -5);
  EXPECT_EQ(store_.GetString("Slot0_gold"), "5000000000");
  EXPECT_EQ(store_.GetFloat("Slot0_playTime"), 2.5f);
  EXPECT_EQ(store_.GetString("Slot0_StateStage"), "110000000000");
  ExpectDigestOver("SlotPos", "int", "-5");
  ExpectDigestOver("Slot0_gold", "long", "5000000000");
  ExpectDigestOver("Slot0_playTime", "float", "2500");
  ExpectDigestOver("Slot0_StateStage", "string", "110000000000");

  EXPECT_EQ(SecurePrefs::GetInt("SlotPos"), -5);
  EXPECT_EQ(SecurePrefs::GetLong("Slot0_gold"), 5'000'000'000LL);
  EXPECT_EQ(SecurePrefs::GetFloat("Slot0_playTime"), 2.5f);
  EXPECT_EQ(SecurePrefs::GetString("Slot0_StateStage"), "110000000000");
}

// The float value text is floor(v * 1000) in whole digits; the value itself comes back unchanged.
TEST_F(SecurePrefsTest, FloatValueText) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {
      {1.5f, "1500"},
      {0.25f, "250"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {0.0004f, "0"},
      {-0.0004f, "-1"},
      {-1.2345f, "-1235"},
      {0.1f, "100"},
      {123.4567f, "123456"},
      {9999.999f, "9999999"},
      {20000.5f, "20000500"},
      {3e10f, "30000000532480"},
      {std::numeric_limits<float>::infinity(), "inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SecurePrefs::SetFloat("f", c.value);
    ExpectDigestOver("f", "float", c.text);
    float back = SecurePrefs::GetFloat("f", -99.0f);
    EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << back;
  }
  SecurePrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(SecurePrefs::GetFloat("nan", 1.0f)));
}

TEST_F(SecurePrefsTest, LongsRoundTripAcrossTheWholeRange) {
  for (std::int64_t v :
       {std::int64_t{0}, std::int64_t{-1}, std::int64_t{5'000'000'000LL},
        std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
    SecurePrefs::SetLong("Slot1_goldAmount", v);
    EXPECT_EQ(SecurePrefs::GetLong("Slot1_goldAmount", 42), v);
  }
}

// An ending writes the int 0 under "gold": its digest is tagged "int", so a long read gives the default.
TEST_F(SecurePrefsTest, AnIntReadAsALongGivesTheDefault) {
  SecurePrefs::SetInt("Slot0_gold", 0);
  EXPECT_EQ(SecurePrefs::GetLong("Slot0_gold", 0), 0);
  EXPECT_EQ(SecurePrefs::GetLong("Slot0_gold", 123), 123);
  SecurePrefs::SetInt("Slot0_gold", 250);
  EXPECT_EQ(SecurePrefs::GetLong("Slot0_gold", -1), -1);
  EXPECT_EQ(SecurePrefs::GetInt("Slot0_gold", -1), 250);
}

// Every stored state that fails the check reads as the caller's default; the value behind it is never
// returned.
TEST_F(SecurePrefsTest, EveryFailedCheckGivesTheDefault) {
  struct Case {
    const char* name;
    void (*tamper)(PrefStore& store);
  } cases[] = {
      {"value changed", [](PrefStore& s) { s.SetInt("i", 9999); }},
      {"digest missing", [](PrefStore& s) { s.DeleteKey("i_encryption_check"); }},
      {"digest in capitals",
       [](PrefStore& s) {
         std::string upper(s.GetString("i_encryption_check"));
         for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
         s.SetString("i_encryption_check", upper);
       }},
      {"digest of another kind", [](PrefStore& s) { s.SetInt("i_encryption_check", 1); }},
      {"key index 5", [](PrefStore& s) { s.SetInt("i_used_key", 5); }},
      {"key index -1", [](PrefStore& s) { s.SetInt("i_used_key", -1); }},
      {"another valid key index",
       [](PrefStore& s) { s.SetInt("i_used_key", (s.GetInt("i_used_key") + 1) % 5); }},
      {"value of another kind", [](PrefStore& s) { s.SetString("i", "120"); }},
      {"value removed", [](PrefStore& s) { s.DeleteKey("i"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecurePrefs::SetInt("i", 120);
    c.tamper(store_);
    EXPECT_EQ(SecurePrefs::GetInt("i", -7), -7);
  }
}

TEST_F(SecurePrefsTest, ALongWhoseTextIsNotADecimalIntegerGivesTheDefault) {
  for (const char* text : {"12abc", " 5", "5 ", "+5", "0x10", "1e3", "99999999999999999999", "-"}) {
    SCOPED_TRACE(text);
    // A valid digest over the text as written, so only the parse can reject it.
    store_.SetString("g", text);
    store_.SetString("g_encryption_check", ExpectedDigest("long", 0, text));
    store_.SetInt("g_used_key", 0);
    EXPECT_EQ(SecurePrefs::GetLong("g", -3), -3);
  }
}

TEST_F(SecurePrefsTest, TheSameValueWrittenAgainMayUseAnotherKeyAndStillReadsBack) {
  std::set<int> indices;
  std::set<std::string> digests;
  for (int i = 0; i < 40; ++i) {
    SecurePrefs::SetString("Slot2_achievements", "0000000000000000000000001");
    indices.insert(store_.GetInt("Slot2_achievements_used_key"));
    digests.insert(std::string(store_.GetString("Slot2_achievements_encryption_check")));
    EXPECT_EQ(SecurePrefs::GetString("Slot2_achievements"), "0000000000000000000000001");
  }
  EXPECT_EQ(indices, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(digests.size(), 5u);
}

TEST_F(SecurePrefsTest, HasKeyLooksAtTheValueEntryOnly) {
  store_.SetInt("bare", 3);
  EXPECT_TRUE(SecurePrefs::HasKey("bare"));
  EXPECT_EQ(SecurePrefs::GetInt("bare", 8), 8);
  SecurePrefs::SetInt("full", 3);
  store_.DeleteKey("full");
  EXPECT_FALSE(SecurePrefs::HasKey("full"));
}

TEST_F(SecurePrefsTest, DeleteKeyRemovesTheValueAndBothCompanions) {
  SecurePrefs::SetString("Slot0_GameState", "continue");
  SecurePrefs::SetInt("other", 1);
  SecurePrefs::DeleteKey("Slot0_GameState");
  EXPECT_FALSE(store_.HasKey("Slot0_GameState"));
  EXPECT_FALSE(store_.HasKey("Slot0_GameState_encryption_check"));
  EXPECT_FALSE(store_.HasKey("Slot0_GameState_used_key"));
  EXPECT_EQ(store_.Size(), 3u);
  EXPECT_EQ(SecurePrefs::GetString("Slot0_GameState", "new"), "new");
}

// The digest covers the key texts: a build with other texts cannot read these values.
TEST_F(SecurePrefsTest, ValuesAreBoundToTheKeyTable) {
  SecurePrefs::SetInt("gem", 30);
  SecurePrefs::InstallKeys({"aaaaaaaa", "bbbbbbbb", "cccccccc", "dddddddd", "eeeeeeee"});
  EXPECT_EQ(SecurePrefs::GetInt("gem", -1), -1);
  SecurePrefs::InstallKeys();
  EXPECT_EQ(SecurePrefs::GetInt("gem", -1), 30);
}

// Saving before a scene installed the key table would make the value unreadable later; the build's table
// is used instead, with a warning, so nothing is lost.
TEST_F(SecurePrefsTest, UseBeforeTheKeyTableIsInstalledLosesNothing) {
  std::vector<std::string> warnings;
  log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  SecurePrefs::ClearKeys();
  SecurePrefs::SetInt("tutorialStart", 1);
  log::ResetSink();
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(SecurePrefs::KeysInstalled());
  EXPECT_EQ(SecurePrefs::GetInt("tutorialStart"), 1);
}

// The cloud copy reads about three hundred values in one frame: reads must not allocate.
TEST_F(SecurePrefsTest, ReadsAndRewritesDoNotAllocate) {
  SecurePrefs::SetInt("Slot0_monLv", 12);
  SecurePrefs::SetLong("Slot0_gold", 5'000'000'000LL);
  SecurePrefs::SetFloat("Slot0_playTime", 61.5f);
  SecurePrefs::SetString("Slot0_StateStage", "111000000000");
  SecurePrefs::GetInt("Slot0_monLv");  // grows the reused buffers
  alloc::Scope scope;
  std::int64_t sum = 0;
  for (int i = 0; i < 100; ++i) {
    sum += SecurePrefs::GetInt("Slot0_monLv") + SecurePrefs::GetLong("Slot0_gold") +
           static_cast<std::int64_t>(SecurePrefs::GetFloat("Slot0_playTime"));
    SecurePrefs::SetInt("Slot0_monLv", 12 + i % 2);
  }
  EXPECT_EQ(scope.Allocations(), 0u);
  EXPECT_GT(sum, 0);
}

TEST(SecurePrefsNoStore, WorksInMemoryWhenNoStoreIsSet) {
  SecurePrefs::SetStore(nullptr);
  SecurePrefs::InstallKeys();
  log::SetSink([](LogLevel, std::string_view) {});
  SecurePrefs::SetInt("x", 4);
  log::ResetSink();
  EXPECT_EQ(SecurePrefs::GetInt("x"), 4);
  SecurePrefs::Store().DeleteAll();
}

}  // namespace
}  // namespace pellmoor
