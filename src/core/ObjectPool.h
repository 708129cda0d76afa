// A stack of reusable objects made by a factory in whole batches. Every short-lived object of the play
// scene (floating numbers, monsters, decorations, coins, projectiles, effects) is a pooled copy of a
// template: made once, kept inactive, taken out when needed and put back when done, so nothing is made or
// destroyed while the scene runs.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace pellmoor {

template <class T>
class ObjectPool {
 public:
  using Func = std::function<T()>;

  // A pool that was declared but never made: pop gives an empty object.
  ObjectPool() = default;
  // Stores the batch size and the factory, then makes the first batch.
  ObjectPool(std::int16_t count, Func fn) : count_(count), create_fn_(std::move(fn)) {
    objects_.reserve(count_ > 0 ? static_cast<std::size_t>(count_) : 1);
    allocate();
  }
  ObjectPool(ObjectPool&&) noexcept = default;
  ObjectPool& operator=(ObjectPool&&) noexcept = default;
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  // One more batch: the factory runs `count` times. A factory that cannot make an object (a template
  // missing from a damaged scene) gives an empty one, which is not kept.
  void allocate() {
    if (!create_fn_) return;
    // Room for every object made so far, so that putting them all back never grows the stack in play.
    objects_.reserve(created_ + static_cast<std::size_t>(count_ > 0 ? count_ : 0));
    for (int i = 0; i < count_; ++i) {
      T made = create_fn_();
      if (!made) continue;
      objects_.push_back(std::move(made));
      ++created_;
    }
  }

  // The top object. The last one is never handed out without first adding a batch, so the pool grows in
  // whole batches and never runs dry; growth during play is worth knowing about, hence the warning.
  T pop() {
    if (objects_.size() <= 1) {
      log::Warning(name_.empty() ? std::string("low pool") : "low pool: " + name_);
      allocate();
      if (objects_.empty()) return T{};
    }
    T top = std::move(objects_.back());
    objects_.pop_back();
    return top;
  }

  // Puts an object back. Callers release each object once: a second push keeps it twice.
  void push(T obj) { objects_.push_back(std::move(obj)); }

  bool IsCreated() const { return static_cast<bool>(create_fn_); }
  std::int16_t BatchSize() const { return count_; }
  // Objects waiting in the stack.
  std::size_t Available() const { return objects_.size(); }
  // Objects the factory has made in all (in the stack, in the world or on their way back).
  std::size_t Created() const { return created_; }
  // A name for the warning, so a log tells which pool grew.
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Name() const { return name_; }

 private:
  std::int16_t count_ = 0;
  Func create_fn_;
  std::vector<T> objects_;
  std::size_t created_ = 0;
  std::string name_;
};

// The pools of the play scene hold scene objects.
using ScenePool = ObjectPool<SceneObject*>;

// Timed release through an object's own behaviour (decorations, chests, the bonfire, food): waits
// `seconds` of game time (at least until the next frame, also for 0, and standing still while the time
// scale is 0), then calls `onReady` (which puts the behaviour back in its ready state), deactivates the
// object and pushes it into `pool`. The behaviour on `obj` starts it, so the routine ends with its owner.
// Deactivating the owner marks the routine finished; it still runs to its end, so the push happens.
template <class OnReady>
Routine PushAfterGameTime(ScenePool& pool, SceneObject& obj, double seconds, OnReady onReady) {
  co_await WaitSeconds(seconds);
  onReady();
  obj.SetActive(false);
  pool.push(&obj);
}

inline Routine PushAfterGameTime(ScenePool& pool, SceneObject& obj, double seconds) {
  return PushAfterGameTime(pool, obj, seconds, [] {});
}

}  // namespace pellmoor
