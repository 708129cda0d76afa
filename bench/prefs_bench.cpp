// The saved state through SecurePrefs on the SQLite store: reads and writes per second, a frame's commit,
// the cloud copy's frame of about three hundred reads (budget: 2 ms) and the start-up check and backup.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PrefFiles.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "support/AllocCounter.h"

namespace pellmoor {
namespace {

namespace keys = prefkeys;

class Scratch {
 public:
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellmoor-prefs-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Db() const { return PrefsDatabasePath(dir_); }

 private:
  std::string dir_;
};

// The saved state of a well-played game: three full slots, roughly what the game holds after a while.
std::vector<std::string> FillThreeSlots() {
  std::vector<std::string> intKeys;
  for (int slot = 0; slot < keys::kSlotCount; ++slot) {
    std::string prefix = keys::SlotPrefix(slot);
    for (std::string_view name : keys::slot::kArtifactLevels) intKeys.push_back(keys::SlotKey(prefix, name));
    for (const auto& e : keys::slot::kEquipment) {
      for (std::string_view name : {e.item, e.option1, e.option2, e.grade1, e.grade2}) {
        if (!name.empty()) intKeys.push_back(keys::SlotKey(prefix, name));
      }
    }
    for (std::string_view name :
         {keys::slot::kGem, keys::slot::kKey, keys::slot::kStr, keys::slot::kDex, keys::slot::kInt,
          keys::slot::kEnd, keys::slot::kMonLv, keys::slot::kHighscore, keys::slot::kDeathCount,
          keys::slot::kMaxKill, keys::slot::kKillTotal}) {
      intKeys.push_back(keys::SlotKey(prefix, name));
    }
    for (int stage = 0; stage < keys::kStageCount; ++stage) {
      intKeys.push_back(keys::StageHighscoreKey(prefix, stage));
      intKeys.push_back(keys::RetryCountKey(prefix, stage));
      intKeys.push_back(keys::CallBossKey(prefix, stage));
    }
    SecurePrefs::SetString(keys::SlotKey(prefix, keys::slot::kStateStage), "111111000000");
    SecurePrefs::SetString(keys::SlotKey(prefix, keys::slot::kArtifact), "11011000000000000000");
    SecurePrefs::SetString(keys::SlotKey(prefix, keys::slot::kAchievements), "1100000000000000000000000");
    SecurePrefs::SetLong(keys::SlotKey(prefix, keys::slot::kGold), 5'000'000'000LL + slot);
    SecurePrefs::SetLong(keys::SlotKey(prefix, keys::slot::kGoldAmount), 9'000'000'000LL);
    SecurePrefs::SetFloat(keys::SlotKey(prefix, keys::slot::kPlayTime), 3600.5f);
  }
  for (std::string_view name : keys::kTutorialFlags) intKeys.emplace_back(name);
  for (std::size_t i = 0; i < intKeys.size(); ++i) SecurePrefs::SetInt(intKeys[i], static_cast<int>(i));
  return intKeys;
}

struct Fixture {
  Fixture() {
    log::SetMinimumLevel(LogLevel::Warning);
    store = std::make_unique<SqlitePrefStore>(scratch.Db());
    SecurePrefs::SetStore(store.get());
    SecurePrefs::InstallKeys();
    intKeys = FillThreeSlots();
    store->Commit();
  }
  ~Fixture() {
    SecurePrefs::SetStore(nullptr);
    store.reset();
  }
  Scratch scratch;
  std::unique_ptr<SqlitePrefStore> store;
  std::vector<std::string> intKeys;
};

void BM_SecureGetInt(benchmark::State& state) {
  Fixture f;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SecurePrefs::GetInt(f.intKeys[i], -1));
    i = (i + 1) % f.intKeys.size();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SecureGetInt);

void BM_SecureGetString(benchmark::State& state) {
  Fixture f;
  std::string key = keys::SlotKey(0, keys::slot::kAchievements);
  for (auto _ : state) benchmark::DoNotOptimize(SecurePrefs::GetString(key));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SecureGetString);

// A write without its commit: the value and its two companions go to the in-memory copy.
void BM_SecureSetInt(benchmark::State& state) {
  Fixture f;
  std::size_t i = 0;
  int v = 0;
  for (auto _ : state) {
    SecurePrefs::SetInt(f.intKeys[i], ++v);
    i = (i + 1) % f.intKeys.size();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  f.store->Commit();
}
BENCHMARK(BM_SecureSetInt);

// A frame that writes N values and commits them: one transaction of 3 N rows.
void BM_FrameWritesAndCommit(benchmark::State& state) {
  Fixture f;
  std::size_t i = 0;
  int v = 0;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    alloc::Scope scope;
    for (int n = 0; n < state.range(0); ++n) {
      SecurePrefs::SetInt(f.intKeys[i], ++v);
      i = (i + 1) % f.intKeys.size();
    }
    f.store->Commit();
    allocations += scope.Allocations();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWritesAndCommit)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// A frame in which nothing was written: the engine still calls Commit().
void BM_IdleCommit(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) f.store->Commit();
}
BENCHMARK(BM_IdleCommit);

// The cloud copy: about three hundred values of every kind read in one frame.
void BM_CloudCopyFrame(benchmark::State& state) {
  Fixture f;
  std::vector<std::string> textKeys, longKeys, floatKeys;
  for (int slot = 0; slot < keys::kSlotCount; ++slot) {
    std::string prefix = keys::SlotPrefix(slot);
    for (auto name : {keys::slot::kStateStage, keys::slot::kArtifact, keys::slot::kAchievements}) {
      textKeys.push_back(keys::SlotKey(prefix, name));
    }
    longKeys.push_back(keys::SlotKey(prefix, keys::slot::kGold));
    longKeys.push_back(keys::SlotKey(prefix, keys::slot::kGoldAmount));
    floatKeys.push_back(keys::SlotKey(prefix, keys::slot::kPlayTime));
  }
  std::size_t ints = 300 - textKeys.size() - longKeys.size() - floatKeys.size();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < ints; ++i) sum += SecurePrefs::GetInt(f.intKeys[i % f.intKeys.size()]);
    for (const auto& k : longKeys) sum += SecurePrefs::GetLong(k);
    for (const auto& k : floatKeys) sum += static_cast<std::int64_t>(SecurePrefs::GetFloat(k));
    for (const auto& k : textKeys) sum += static_cast<std::int64_t>(SecurePrefs::GetString(k).size());
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 300);
}
BENCHMARK(BM_CloudCopyFrame)->Unit(benchmark::kMicrosecond);

// Start-up on the store above: integrity check, backup through the backup API, loading every entry.
void BM_OpenAtStart(benchmark::State& state) {
  Fixture f;
  std::string db = f.store->Path();
  SecurePrefs::SetStore(nullptr);
  f.store.reset();
  for (auto _ : state) {
    SqlitePrefStore store(db);
    benchmark::DoNotOptimize(store.Size());
  }
}
BENCHMARK(BM_OpenAtStart)->Unit(benchmark::kMillisecond);

// Pause and quit: a frame's writes, then the checkpoint that puts them on stable storage.
void BM_CommitAndSync(benchmark::State& state) {
  Fixture f;
  int v = 0;
  for (auto _ : state) {
    for (int n = 0; n < 10; ++n) SecurePrefs::SetInt(f.intKeys[static_cast<std::size_t>(n)], ++v);
    f.store->Sync();
  }
}
BENCHMARK(BM_CommitAndSync)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pellmoor
