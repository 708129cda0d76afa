// A preference store that lives only as long as the process: tests and tools use it, and the game falls
// back to it when no file can be written at all.
#pragma once
#include "platform/prefs/PrefStore.h"

namespace pellmoor {

class MemoryPrefStore final : public CachedPrefStore {
 public:
  void Commit() override {
    if (HasPendingChanges()) ++commits_;
    FinishCommit();
  }
  // Commits that had something to write.
  int Commits() const { return commits_; }

 private:
  int commits_ = 0;
};

}  // namespace pellmoor
