// The preference store: a key-value store of int, float and text entries that outlives scenes and
// sessions. Reads and writes go to an in-memory copy; Commit() hands the writes made since the last commit
// to the backing storage in one batch (the engine calls it at the end of every frame, on pause and at quit).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/TextMap.h"

namespace pellmoor {

enum class PrefKind : std::uint8_t { Int, Float, Text };

// How a store came up, for what the player is told. A good or new file, and a store that lives in memory by
// design, have nothing to tell.
enum class StoreStart : std::uint8_t {
  Normal,
  RestoredFromBackup,   // the file was damaged or missing and the backup came back
  StartedFromDefaults,  // the file was damaged and no backup could be used
  NotSaved,             // no file could be used: nothing of this session will be kept
};

// "int", "float" or "text": the names the database and the dump use.
std::string_view PrefKindName(PrefKind kind);

// One entry as the store holds it; only the member of its kind is meaningful.
struct PrefEntry {
  PrefKind kind = PrefKind::Int;
  std::int32_t intValue = 0;
  float floatValue = 0;
  std::string text;
};

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  // An absent key, or one that holds another kind, reads as 0, 0.0 or the empty text. The text view stays
  // valid until the next write to the store.
  virtual std::int32_t GetInt(std::string_view key) const = 0;
  virtual float GetFloat(std::string_view key) const = 0;
  virtual std::string_view GetString(std::string_view key) const = 0;
  // Whether the key holds an entry of any kind.
  virtual bool HasKey(std::string_view key) const = 0;

  // A write replaces the entry whatever kind it held.
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Makes every write since the last commit persistent, all of them or none.
  virtual void Commit() = 0;

  // Visits every entry, in no particular order.
  virtual void ForEach(
      const std::function<void(std::string_view key, const PrefEntry& entry)>& visit) const = 0;

  // How the store came up, and where a damaged file found then was kept (empty when none was moved).
  virtual StoreStart Start() const { return StoreStart::Normal; }
  virtual std::string_view DamagedFileKeptAs() const { return {}; }
  // Whether writes are not reaching storage just now (another program holds the file, the disk is full):
  // they stay pending and are tried again.
  virtual bool SavingFails() const { return false; }
  // Whether they fail because another program holds the file, so that waiting may help; false when the
  // file cannot take writes at all (read-only, a newer format, no file).
  virtual bool SavingHeldElsewhere() const { return false; }
};

// The in-memory copy both stores keep: lookups without allocation, and a list of the entries changed since
// the last commit so that a commit touches only those.
class CachedPrefStore : public PrefStore {
 public:
  std::int32_t GetInt(std::string_view key) const override;
  float GetFloat(std::string_view key) const override;
  std::string_view GetString(std::string_view key) const override;
  bool HasKey(std::string_view key) const override;

  void SetInt(std::string_view key, std::int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  void ForEach(const std::function<void(std::string_view key, const PrefEntry& entry)>& visit) const override;

  // Number of entries held.
  std::size_t Size() const;
  // Whether writes are waiting for a commit.
  bool HasPendingChanges() const { return clearAll_ || !dirty_.empty(); }

 protected:
  struct Slot {
    PrefEntry entry;
    bool present = false;  // false: deleted since the last commit, kept until then so the commit sees it
    bool dirty = false;
  };
  using Map = TextMap<Slot>;
  using Node = Map::value_type;

  // Fills the copy from storage; the loaded entries are not pending.
  void Load(std::string_view key, PrefEntry entry);
  // Empties the copy without deleting anything in storage (before a load, or after a failed one).
  void Forget();

  // What a commit has to write: whether everything was deleted first, then the changed entries (absent
  // ones are deletions). Node pointers stay valid until FinishCommit.
  bool ClearAllPending() const { return clearAll_; }
  const std::vector<Node*>& DirtyNodes() const { return dirty_; }
  static bool IsPresent(const Node& node) { return node.second.present; }
  // Marks the pending writes as done and forgets deleted entries.
  void FinishCommit();

 private:
  const Slot* Find(std::string_view key) const;
  // The slot for a write, created when absent; marked as changed.
  Slot& Touch(std::string_view key, PrefKind kind);

  Map map_;
  std::vector<Node*> dirty_;
  std::size_t present_ = 0;
  bool clearAll_ = false;
};

}  // namespace pellmoor
