/*
 * Drives coroutines that wait on clocks or frame passes, and recycles their frames. Start() files
 * a record and runs the body to its first wait, where the awaiter calls Suspend() to note what to
 * wait for; a later ResumePass() finds the wait due and calls Resume(). An awaited routine shares
 * its caller's record, so one id stands for the whole chain. SetClock() has to come before the two
 * passes of a frame, and stopped routines are only marked until Sweep() can destroy them.
 */
#include "platform/engine/Routine.h"

#include <algorithm>
#include <new>
#include <utility>

namespace pellmoor {

namespace routine_detail {
namespace {
// Frames are recycled in 64-byte size classes; they are never given back while the program runs, which is
// what keeps routine starts during play free of heap traffic once the classes are warm.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 64;  // up to 4 KiB
struct FreeNode {
  FreeNode* next;
};
// One list per size class, shared by all runners and without a lock, so frames have to be made and
// destroyed on one thread.
FreeNode* g_free[kClasses] = {};
}  // namespace

void* Allocate(std::size_t size) {
  // Rounds up to whole classes: 200 bytes give (200 + 63) / 64 = 4, a 256-byte block.
  const std::size_t cls = (size + kClass - 1) / kClass;
  if (cls >= kClasses) return ::operator new(size);
  if (FreeNode* n = g_free[cls]) {
    g_free[cls] = n->next;
    return n;
  }
  // The full class size is requested, not `size`, because the block may later serve a larger frame
  // of the same class.
  return ::operator new(cls* kClass);
}

// `size` must be the one given to Allocate(), since it alone decides between the heap and a free
// list.
void Release(void* p, std::size_t size) {
  const std::size_t cls = (size + kClass - 1) / kClass;
  if (cls >= kClasses) {
    ::operator delete(p);
    return;
  }
  auto* n = static_cast<FreeNode*>(p);
  n->next = g_free[cls];
  g_free[cls] = n;
}
}  // namespace routine_detail

// Passes control straight to the awaiting routine, or back to the resume() call when there is
// none. The finished frame stays suspended, so done() can still be asked.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (auto c = h.promise().continuation) return c;
  return std::noop_coroutine();
}

// The child takes over the runner and id, so its waits land in the record of the outermost
// routine. Returning its handle starts it at once.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& child = handle_.promise();
  child.runner = parent.promise().runner;
  child.id = parent.promise().id;
  child.continuation = parent;
  return handle_;
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
  auto& p = h.promise();
  if (p.runner) p.runner->Suspend(p.id, h, kind, seconds);
}

RoutineRunner::RoutineRunner() { records_.reserve(128); }
RoutineRunner::~RoutineRunner() { StopEverything(); }

// The record is added before the first resume because Suspend() looks it up by id. The id is
// returned even if the routine has already ended; 0 means there was nothing to run.
RoutineId RoutineRunner::Start(Component& owner, Routine routine) {
  if (!routine.Valid()) return 0;
  Routine::Handle h = routine.Release();
  const RoutineId id = nextId_++;
  h.promise().runner = this;
  h.promise().id = id;
  records_.push_back({h, h, &owner, id, WakeKind::None, 0, tick_, false});
  Record* r = &records_.back();
  Resume(*r);
  return id;
}

// Records are added with rising ids and removed keeping their order, so they stay sorted by id.
RoutineRunner::Record* RoutineRunner::FindRecord(RoutineId id) {
  return const_cast<Record*>(std::as_const(*this).FindRecord(id));
}
const RoutineRunner::Record* RoutineRunner::FindRecord(RoutineId id) const {
  const auto it = std::lower_bound(records_.begin(), records_.end(), id,
                                   [](const Record& r, RoutineId key) { return r.id < key; });
  return it != records_.end() && it->id == id ? &*it : nullptr;
}

void RoutineRunner::Suspend(RoutineId id, std::coroutine_handle<> leaf, WakeKind kind, double seconds) {
  Record* r = FindRecord(id);
  if (!r) return;
  r->leaf = leaf;
  r->kind = kind;
  r->tick = tick_;
  r->wakeAt = kind == WakeKind::GameTime   ? gameTime_ + seconds
              : kind == WakeKind::RealTime ? realTime_ + seconds
                                           : 0;
}

// Clears the wake kind, then runs the leaf until it waits again. A kind still None afterwards
// means no new wait was filed, so the routine is marked dead. `executing_` is restored for nested
// starts, and sweeping waits for the outermost call, as a running frame must not be destroyed.
void RoutineRunner::Resume(Record& record) {
  const RoutineId id = record.id;
  const RoutineId outer = executing_;
  executing_ = id;
  record.kind = WakeKind::None;
  std::coroutine_handle<> leaf = record.leaf;
  leaf.resume();  // may start routines, which can grow records_: do not touch `record` after this
  executing_ = outer;
  if (Record* r = FindRecord(id); r && (r->top.done() || r->kind == WakeKind::None)) {
    r->dead = true;
    needsSweep_ = true;
  }
  if (needsSweep_ && executing_ == 0 && !inPass_) Sweep();
}

void RoutineRunner::Sweep() {
  needsSweep_ = false;
  for (auto& r : records_) {
    if (r.dead && r.top) {
      // Destroying the top frame destroys the frames of routines it awaits.
      auto h = std::exchange(r.top, {});
      h.destroy();
    }
  }
  std::erase_if(records_, [](const Record& r) { return r.dead; });
}

// A routine may stop itself: it is only marked here and runs on to its next suspension before its
// frame is destroyed.
void RoutineRunner::Stop(RoutineId id) {
  if (Record* r = FindRecord(id)) {
    r->dead = true;
    needsSweep_ = true;
  }
  if (executing_ == 0 && !inPass_) Sweep();
}

void RoutineRunner::StopAll(const Component& owner) {
  bool any = false;
  for (auto& r : records_)
    if (r.owner == &owner && !r.dead) r.dead = any = true;
  if (!any) return;
  needsSweep_ = true;
  if (executing_ == 0 && !inPass_) Sweep();
}

void RoutineRunner::StopEverything() {
  for (auto& r : records_) r.dead = true;
  needsSweep_ = true;
  if (executing_ == 0 && !inPass_) Sweep();
}

bool RoutineRunner::IsRunning(RoutineId id) const {
  const Record* r = FindRecord(id);
  return r && !r->dead;
}

std::size_t RoutineRunner::Count() const {
  return static_cast<std::size_t>(
      std::count_if(records_.begin(), records_.end(), [](const Record& r) { return !r.dead; }));
}

void RoutineRunner::SetClock(std::uint64_t frame, double gameTime, double realTime) {
  frame_ = frame;
  // For frame 5 the tick is 10 during the frame pass and 11 after it.
  tick_ = frame * 2;
  gameTime_ = gameTime;
  realTime_ = realTime;
}

void RoutineRunner::ResumePass(bool endOfFrame) {
  // Records added during the pass are not visited: they were registered in this pass's tick or later.
  const std::uint64_t passTick = tick_;
  const std::size_t count = records_.size();
  inPass_ = true;
  // Goes by index because a resumed routine may start others and move the records. Nothing is
  // erased while `inPass_` is set, so positions hold.
  for (std::size_t i = 0; i < count && i < records_.size(); ++i) {
    Record& r = records_[i];
    if (r.dead) continue;
    bool due = false;
    if (endOfFrame) {
      due = r.kind == WakeKind::EndOfFrame && r.tick <= passTick;
    } else if (r.tick < passTick) {
      // The tick test before this makes a wait of 0 filed at tick 10 sit out that pass and resume
      // at tick 12. The small tolerance absorbs rounding in the clock sums.
      due = r.kind == WakeKind::NextFrame || (r.kind == WakeKind::GameTime && gameTime_ >= r.wakeAt - 1e-9) ||
            (r.kind == WakeKind::RealTime && realTime_ >= r.wakeAt - 1e-9);
    }
    if (due) Resume(r);
  }
  inPass_ = false;
  if (needsSweep_) Sweep();
}

void RoutineRunner::ResumeFramePass() {
  ResumePass(false);
  tick_ = frame_ * 2 + 1;
}

void RoutineRunner::ResumeEndOfFramePass() { ResumePass(true); }

}  // namespace pellmoor
