// What every preference store promises, run against the in-memory store and the SQLite store alike.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "PrefsTestSupport.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefFiles.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "support/AllocCounter.h"

namespace pellmoor {
namespace {

std::map<std::string, std::string> Contents(const PrefStore& store) {
  std::map<std::string, std::string> out;
  store.ForEach([&](std::string_view key, const PrefEntry& e) {
    std::string value = e.kind == PrefKind::Int     ? std::to_string(e.intValue)
                        : e.kind == PrefKind::Float ? std::to_string(e.floatValue)
                                                    : e.text;
    out[std::string(key)] = std::string(PrefKindName(e.kind)) + ":" + value;
  });
  return out;
}

class StoreContract : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { store_ = Make(); }
  std::unique_ptr<CachedPrefStore> Make() {
    if (!GetParam()) return std::make_unique<MemoryPrefStore>();
    return std::make_unique<SqlitePrefStore>(PrefsDatabasePath(dir_.Path()));
  }
  testing::ScratchDir dir_;
  std::unique_ptr<CachedPrefStore> store_;
};

TEST_P(StoreContract, AbsentKeysReadAsZeroAndReadingAddsNothing) {
  EXPECT_EQ(store_->GetInt("a"), 0);
  EXPECT_EQ(store_->GetFloat("a"), 0.0f);
  EXPECT_EQ(store_->GetString("a"), "");
  EXPECT_FALSE(store_->HasKey("a"));
  EXPECT_EQ(store_->Size(), 0u);
  EXPECT_FALSE(store_->HasPendingChanges());
}

TEST_P(StoreContract, AKeyOfAnotherKindReadsAsZero) {
  store_->SetInt("i", 7);
  store_->SetFloat("f", 1.5f);
  store_->SetString("t", "text");
  struct Case {
    const char* key;
    std::int32_t asInt;
    float asFloat;
    std::string_view asText;
  } cases[] = {{"i", 7, 0.0f, ""}, {"f", 0, 1.5f, ""}, {"t", 0, 0.0f, "text"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store_->GetInt(c.key), c.asInt);
    EXPECT_EQ(store_->GetFloat(c.key), c.asFloat);
    EXPECT_EQ(store_->GetString(c.key), c.asText);
    EXPECT_TRUE(store_->HasKey(c.key));
  }
}

TEST_P(StoreContract, AWriteReplacesWhateverKindTheKeyHeld) {
  store_->SetString("k", "long enough to live on the heap, not in the small buffer");
  store_->SetInt("k", 3);
  EXPECT_EQ(store_->GetString("k"), "");
  EXPECT_EQ(store_->GetInt("k"), 3);
  store_->SetFloat("k", -2.25f);
  EXPECT_EQ(store_->GetInt("k"), 0);
  EXPECT_EQ(store_->GetFloat("k"), -2.25f);
  store_->Commit();
  EXPECT_EQ(Contents(*store_), (std::map<std::string, std::string>{{"k", "float:-2.250000"}}));
}

TEST_P(StoreContract, DeleteOneAndDeleteAllWithWritesInTheSameBatch) {
  store_->SetInt("a", 1);
  store_->SetInt("b", 2);
  store_->SetString("c", "3");
  store_->Commit();
  store_->DeleteKey("a");
  store_->DeleteKey("never-there");
  EXPECT_FALSE(store_->HasKey("a"));
  EXPECT_EQ(store_->Size(), 2u);
  store_->Commit();

  store_->DeleteAll();
  store_->SetInt("after", 9);
  EXPECT_FALSE(store_->HasKey("b"));
  store_->Commit();
  EXPECT_EQ(Contents(*store_), (std::map<std::string, std::string>{{"after", "int:9"}}));

  // A key deleted and written again before the commit is a write.
  store_->DeleteKey("after");
  store_->SetInt("after", 10);
  store_->Commit();
  EXPECT_EQ(store_->GetInt("after"), 10);
}

TEST_P(StoreContract, ExtremeValuesSurvive) {
  store_->SetInt("min", std::numeric_limits<std::int32_t>::min());
  store_->SetInt("max", std::numeric_limits<std::int32_t>::max());
  store_->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  store_->SetFloat("inf", -std::numeric_limits<float>::infinity());
  store_->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store_->SetString("utf8", "\xED\x95\x9C\xEA\xB8\x80 \xE4\xB8\xAD\xE6\x96\x87");
  store_->SetString(std::string("nul\0key", 7), std::string("a\0b", 3));
  store_->SetString("empty", "");
  store_->Commit();
  if (GetParam()) {
    store_.reset();
    store_ = Make();
  }
  EXPECT_EQ(store_->GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store_->GetInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store_->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store_->GetFloat("inf"), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(store_->GetFloat("nan")));
  EXPECT_EQ(store_->GetString("utf8"), "\xED\x95\x9C\xEA\xB8\x80 \xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_EQ(store_->GetString(std::string("nul\0key", 7)), std::string("a\0b", 3));
  EXPECT_TRUE(store_->HasKey("empty"));
  EXPECT_EQ(store_->Size(), 8u);
}

// The engine commits every frame: a frame that rewrites known keys, or writes nothing, must not allocate.
TEST_P(StoreContract, ASteadyFrameAllocatesNothing) {
  store_->SetInt("gold", 1);
  store_->SetString("digest", "0123456789abcdef0123456789abcdef");
  store_->Commit();
  alloc::Scope scope;
  for (int frame = 0; frame < 50; ++frame) {
    store_->SetInt("gold", frame);
    store_->SetString("digest",
                      frame % 2 ? "fedcba9876543210fedcba9876543210" : "0123456789abcdef0123456789abcdef");
    store_->Commit();
    store_->Commit();
  }
  EXPECT_EQ(scope.Allocations(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Sqlite" : "Memory";
                         });

}  // namespace
}  // namespace pellmoor
