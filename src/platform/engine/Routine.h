// Waiting routines as C++20 coroutines owned by a component:
//
//   Routine Blink() {
//     for (int i = 0; i < 5; ++i) { renderer->SetVisible(!renderer->Visible()); co_await WaitSeconds(0.1f); }
//   }
//   StartRoutine(Blink());
//
// A routine runs inside StartRoutine until its first wait. Game-time waits stand still while the time
// scale is 0; real-time waits run on. A wait of 0 resumes on the next frame. Routines stop when their
// owner's object leaves the scene's activity or on StopRoutine; a routine may co_await another Routine.
// Coroutine frames come from a recycling allocator, so steady play allocates nothing.
#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

namespace pellmoor {

class Component;
class RoutineRunner;
using RoutineId = std::uint32_t;

namespace routine_detail {
void* Allocate(std::size_t size);
void Release(void* p, std::size_t size);
}  // namespace routine_detail

enum class WakeKind : std::uint8_t { None, NextFrame, GameTime, RealTime, EndOfFrame };

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineRunner* runner = nullptr;
    RoutineId id = 0;
    std::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    static void* operator new(std::size_t size) { return routine_detail::Allocate(size); }
    static void operator delete(void* p, std::size_t size) { routine_detail::Release(p, size); }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as part of the caller and resumes the caller when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct WaitAwaiter {
  WakeKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time (scaled; frozen at time scale 0).
inline WaitAwaiter WaitSeconds(double seconds) { return {WakeKind::GameTime, seconds}; }
// Waits `seconds` of real time (unscaled).
inline WaitAwaiter WaitRealSeconds(double seconds) { return {WakeKind::RealTime, seconds}; }
// Resumes on the next frame, after the frame hooks.
inline WaitAwaiter NextFrame() { return {WakeKind::NextFrame, 0}; }
// Resumes at the end of this frame, after the late-frame hooks.
inline WaitAwaiter EndOfFrame() { return {WakeKind::EndOfFrame, 0}; }

class RoutineRunner {
 public:
  RoutineRunner();
  ~RoutineRunner();

  RoutineId Start(Component& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Component& owner);
  void StopEverything();
  bool IsRunning(RoutineId id) const;
  std::size_t Count() const;

  // Engine side: clocks and passes.
  void SetClock(std::uint64_t frame, double gameTime, double realTime);
  void ResumeFramePass();
  void ResumeEndOfFramePass();

  // Awaiter side.
  void Suspend(RoutineId id, std::coroutine_handle<> leaf, WakeKind kind, double seconds);

 private:
  struct Record {
    Routine::Handle top;
    std::coroutine_handle<> leaf;
    Component* owner = nullptr;
    RoutineId id = 0;
    WakeKind kind = WakeKind::None;
    double wakeAt = 0;
    std::uint64_t tick = 0;
    bool dead = false;
  };
  Record* FindRecord(RoutineId id);
  const Record* FindRecord(RoutineId id) const;
  void Resume(Record& r);
  void Sweep();
  void ResumePass(bool endOfFrame);

  std::vector<Record> records_;
  RoutineId nextId_ = 1;
  RoutineId executing_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t tick_ = 0;  // 2 x frame during the frame pass, +1 after it
  double gameTime_ = 0;
  double realTime_ = 0;
  bool needsSweep_ = false;
  bool inPass_ = false;
};

}  // namespace pellmoor
