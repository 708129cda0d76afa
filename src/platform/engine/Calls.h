// Delayed calls of named operations, in game time, cancelled by name or all at once per component.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace pellmoor {

class Component;
struct Operation;

class CallScheduler {
 public:
  CallScheduler() { entries_.reserve(256); }
  void Schedule(Component& target, const Operation& op, double due);
  void Cancel(const Component& target, std::string_view name);
  void CancelAll(const Component& target);
  bool Pending(const Component& target, std::string_view name) const;
  // Runs every call due at `now` that was scheduled before this pass began, earliest first.
  void RunDue(double now);
  std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    Component* target;
    const Operation* op;
    double due;
    std::uint64_t seq;
  };
  std::vector<Entry> entries_;
  std::uint64_t nextSeq_ = 0;
};

}  // namespace pellmoor
