// The anti-tamper guard of the game's valuable numbers (gold held, score, high score, monster level, the
// hero's attributes, HP, MP, gems, keys and potions, the menu's best score). A guarded value keeps a hidden
// check copy beside the plain one: the copy is the value's bits mixed with a key chosen per run, so a
// memory editor that finds and changes the plain number leaves the two disagreeing. Every read compares
// them; on a mismatch the guard raises the tamper alarm once, and the handler installed by the scene's
// controller shows the notice and quits.
#pragma once
#include <bit>
#include <chrono>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace pellmoor {

namespace guard {

namespace detail {
struct State {
  std::function<void()> handler;
  bool raised = false;
};
inline State& Get() {
  static State state;
  return state;
}
}  // namespace detail

// What a mismatch does; the play scene's controller installs its notice. Without a handler the alarm is
// only remembered.
inline void SetTamperHandler(std::function<void()> handler) { detail::Get().handler = std::move(handler); }
inline void ClearTamperHandler() { detail::Get().handler = nullptr; }
// Raises the alarm: the first call runs the handler, later ones do nothing until ResetAlarm.
inline void RaiseTamperAlarm() {
  detail::State& s = detail::Get();
  if (s.raised) return;
  s.raised = true;
  if (s.handler) s.handler();
}
inline bool AlarmRaised() { return detail::Get().raised; }
// Forgets a raised alarm (a new scene, tests).
inline void ResetAlarm() { detail::Get().raised = false; }
// The key the check copies are mixed with: chosen once per run from the address layout and the clock,
// so it differs between runs and is fixed within one.
inline std::uint64_t Key() {
  static const std::uint64_t key = [] {
    std::uint64_t k = reinterpret_cast<std::uintptr_t>(&detail::Get()) ^
                      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    return k | 1;
  }();
  return key;
}

}  // namespace guard

template <class T>
class Guarded {
  static_assert(std::is_arithmetic_v<T> && sizeof(T) <= 8, "guarded values are plain numbers");
  using Bits =
      std::conditional_t<sizeof(T) == 8, std::uint64_t,
                         std::conditional_t<sizeof(T) == 4, std::uint32_t,
                                            std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>>>;

 public:
  Guarded() { Set(T{}); }
  Guarded(T value) { Set(value); }  // NOLINT: a guarded number reads like the number
  Guarded& operator=(T value) {
    Set(value);
    return *this;
  }

  void Set(T value) {
    value_ = value;
    check_ = Mix(value);
  }
  // The value, after checking it against its copy; a mismatch raises the alarm (the plain value is still
  // returned, the game is about to end).
  T Get() const {
    if (!Intact()) guard::RaiseTamperAlarm();
    return value_;
  }
  operator T() const { return Get(); }  // NOLINT
  bool Intact() const { return Mix(value_) == check_; }

  // Changes the plain number alone, as a memory editor would (tests of the alarm).
  void TamperForTest(T value) { value_ = value; }

 private:
  static Bits Mix(T v) {
    const Bits bits = std::bit_cast<Bits>(v);
    const Bits key = static_cast<Bits>(guard::Key());
    return static_cast<Bits>(~(bits ^ key));
  }

  T value_{};
  Bits check_{};
};

}  // namespace pellmoor
