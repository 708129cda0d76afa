/*
 * Keeps delayed calls in an unsorted list and searches it for the earliest due one before each
 * call it runs.
 */
#include "platform/engine/Calls.h"

#include <algorithm>

#include "platform/engine/Component.h"

namespace pellmoor {

// Only the addresses are stored, so target and operation must outlive the entry.
void CallScheduler::Schedule(Component& target, const Operation& op, double due) {
  entries_.push_back({&target, &op, due, nextSeq_++});
}

void CallScheduler::Cancel(const Component& target, std::string_view name) {
  std::erase_if(entries_, [&](const Entry& e) { return e.target == &target && e.op->name == name; });
}

void CallScheduler::CancelAll(const Component& target) {
  std::erase_if(entries_, [&](const Entry& e) { return e.target == &target; });
}

bool CallScheduler::Pending(const Component& target, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.target == &target && e.op->name == name; });
}

void CallScheduler::RunDue(double now) {
  // Calls scheduled during the pass get this number or a higher one and wait, so one that
  // reschedules itself without delay cannot keep the loop going.
  const std::uint64_t passStart = nextSeq_;
  // One call at a time, so a call that cancels or schedules others sees the list as it is.
  for (;;) {
    std::size_t best = entries_.size();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (e.seq >= passStart || e.due > now) continue;
      // Equal due times run in scheduling order: dues 2, 1, 1 with seq 0, 1, 2 run as seq 1, 2, 0.
      if (best == entries_.size() || e.due < entries_[best].due ||
          (e.due == entries_[best].due && e.seq < entries_[best].seq))
        best = i;
    }
    if (best == entries_.size()) return;
    // Copied and erased first, because the call may change the list or schedule itself again.
    const Entry e = entries_[best];
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(best));
    e.op->call(*e.target);
  }
}

}  // namespace pellmoor
