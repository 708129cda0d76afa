// What every preference store promises, run against the in-memory store and the SQLite store alike.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "PrefsTestSupport.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefFiles.h"
#include "platform/prefs/SqliteMemory.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "support/AllocCounter.h"

namespace pellmoor {
namespace {

// As the game does, before SQLite's first use in the process.
const bool kSqliteMemoryInstalled = sqlitememory::Install();

// Flattens the store to one "kind:value" string a key, so a single comparison checks keys, kinds
// and values together. The map sorts by key, so the order in which ForEach visits entries does not
// matter. Floats go through std::to_string, which prints six decimals: -2.25f becomes
// "float:-2.250000", and values that differ only beyond that look equal here.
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

// The parameter picks the store: false for memory, true for SQLite. gtest builds a new fixture for
// each test, so no test sees another's keys. dir_ is declared before store_ and is therefore
// destroyed after it, which keeps the folder object alive until the store on it is gone.
class StoreContract : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { store_ = Make(); }
  // Each call within one test uses the same folder, so a second SQLite store made here opens the
  // database the first one wrote.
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
  // A getter that inserted a default entry for the absent key would show up here as a size of 1,
  // or below as a pending change.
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
  // Kinds are not converted into each other: the int 7 reads as 0.0f through GetFloat, not as
  // 7.0f, and as empty text rather than "7". HasKey is true in each row, which tells a key of
  // another kind from an absent one.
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
  // One entry is left after three writes of three kinds, so a key has a single slot and not one
  // for each kind.
  EXPECT_EQ(Contents(*store_), (std::map<std::string, std::string>{{"k", "float:-2.250000"}}));
}

TEST_P(StoreContract, DeleteOneAndDeleteAllWithWritesInTheSameBatch) {
  store_->SetInt("a", 1);
  store_->SetInt("b", 2);
  store_->SetString("c", "3");
  store_->Commit();
  store_->DeleteKey("a");
  // Deleting an absent key does nothing: three keys less "a" leaves the two expected below.
  store_->DeleteKey("never-there");
  EXPECT_FALSE(store_->HasKey("a"));
  EXPECT_EQ(store_->Size(), 2u);
  store_->Commit();

  // Order inside a batch counts. The write comes after DeleteAll and must outlive it; a commit
  // that applied the deletion last would lose "after" along with "b" and "c".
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
  // The smallest subnormal float turns to zero if anything on the way flushes subnormals or prints
  // the value with fixed decimals.
  store_->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  store_->SetFloat("inf", -std::numeric_limits<float>::infinity());
  store_->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store_->SetString("utf8", "\xED\x95\x9C\xEA\xB8\x80 \xE4\xB8\xAD\xE6\x96\x87");
  // The lengths are passed because a std::string built from a bare char pointer stops at the first
  // NUL. The key is 3 + 1 + 3 = 7 bytes and the value 3, and both must come back whole.
  store_->SetString(std::string("nul\0key", 7), std::string("a\0b", 3));
  store_->SetString("empty", "");
  store_->Commit();
  // Only the SQLite store is reopened, so the checks below read what reached the file; a new
  // memory store would start empty. The reset comes first because a plain assignment would run
  // Make while the old store still had the database open.
  if (GetParam()) {
    store_.reset();
    store_ = Make();
  }
  EXPECT_EQ(store_->GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store_->GetInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store_->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store_->GetFloat("inf"), -std::numeric_limits<float>::infinity());
  // NaN is unequal to itself, so EXPECT_EQ could not pass here.
  EXPECT_TRUE(std::isnan(store_->GetFloat("nan")));
  EXPECT_EQ(store_->GetString("utf8"), "\xED\x95\x9C\xEA\xB8\x80 \xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_EQ(store_->GetString(std::string("nul\0key", 7)), std::string("a\0b", 3));
  // GetString gives "" for an absent key too, so only HasKey shows that the empty text was stored.
  EXPECT_TRUE(store_->HasKey("empty"));
  EXPECT_EQ(store_->Size(), 8u);
}

// The engine commits every frame: a frame that rewrites known keys, or writes nothing, must not allocate,
// neither in the store nor inside SQLite (whose blocks come from the store's allocator).
TEST_P(StoreContract, ASteadyFrameAllocatesNothing) {
  ASSERT_TRUE(kSqliteMemoryInstalled);
  // Warm-up before counting: the first commit adds both keys and the second rewrites one, so what
  // is allocated only for new keys or a first rewrite is already paid for.
  store_->SetInt("gold", 1);
  store_->SetString("digest", "0123456789abcdef0123456789abcdef");
  store_->Commit();
  store_->SetInt("gold", 2);
  store_->Commit();
  // This counter runs on from earlier work, so its value is kept here and subtracted at the end,
  // while the scope below does its own counting.
  const std::uint64_t sqliteBlocks = sqlitememory::HeapAllocations();
  alloc::Scope scope;
  for (int frame = 0; frame < 50; ++frame) {
    store_->SetInt("gold", frame);
    // Both texts have 32 characters, so a new value fits the room the old one had. They alternate
    // by frame, so from frame 1 on each write really changes the value.
    store_->SetString("digest",
                      frame % 2 ? "fedcba9876543210fedcba9876543210" : "0123456789abcdef0123456789abcdef");
    store_->Commit();
    // The second commit has nothing pending and stands for a frame that writes nothing.
    store_->Commit();
  }
  EXPECT_EQ(scope.Allocations(), 0u);
  EXPECT_EQ(sqlitememory::HeapAllocations() - sqliteBlocks, 0u);
}

// SQLite's blocks come back from the kept ones with their contents intact when they grow, across the
// sizes that are kept and those that go straight to the heap.
TEST(SqliteMemory, GrownBlocksKeepTheirBytesAndFreedOnesAreHandedOutAgain) {
  ASSERT_TRUE(kSqliteMemoryInstalled);
  struct Case {
    int from, to;
  };
  // Each pair is the size asked for first and the size after the resize. Most grow, one of them by
  // a single byte (16 to 17); the last shrinks from 300 to 20, where only the first 20 bytes can
  // be compared.
  for (const Case c : {Case{1, 16}, Case{16, 17}, Case{100, 5000}, Case{4000, 16384}, Case{16000, 40000},
                       Case{40000, 100000}, Case{300, 20}}) {
    auto* p = static_cast<unsigned char*>(sqlite3_malloc(c.from));
    ASSERT_NE(p, nullptr);
    EXPECT_GE(sqlite3_msize(p), static_cast<sqlite3_uint64>(c.from));
    // Multiplying by 7 gives a pattern that repeats only every 256 bytes, so shifted contents are
    // noticed: byte 37 holds 259 - 256 = 3.
    for (int i = 0; i < c.from; ++i) p[i] = static_cast<unsigned char>(i * 7);
    // After a successful realloc p is no longer valid, so only q is checked and freed from here
    // on.
    auto* q = static_cast<unsigned char*>(sqlite3_realloc(p, c.to));
    ASSERT_NE(q, nullptr);
    EXPECT_GE(sqlite3_msize(q), static_cast<sqlite3_uint64>(c.to));
    for (int i = 0; i < std::min(c.from, c.to); ++i) ASSERT_EQ(q[i], static_cast<unsigned char>(i * 7)) << i;
    sqlite3_free(q);
  }
  // A freed small block is the next one of its size.
  void* a = sqlite3_malloc(200);
  sqlite3_free(a);
  const std::uint64_t heap = sqlitememory::HeapAllocations();
  // 250 bytes get the very block that 200 bytes had, so both requests fall into one block size.
  // The unchanged heap count shows that it was reused rather than allocated anew at the same
  // address.
  void* b = sqlite3_malloc(250);
  EXPECT_EQ(a, b);
  EXPECT_EQ(sqlitememory::HeapAllocations(), heap);
  sqlite3_free(b);
}

// The last argument names the runs, so a failure reads as
// StoreContract.ExtremeValuesSurvive/Sqlite instead of ending in /1.
INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Sqlite" : "Memory";
                         });

}  // namespace
}  // namespace pellmoor
