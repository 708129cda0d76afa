// SDL and SDL2_ttf for the length of one run (or one test), shut down in reverse order.
// Off-screen sessions start no video subsystem; audio starts with SdlAudio::Open, on the dummy driver in
// an off-screen session.
#pragma once
#include <string>

namespace pellmoor {

inline constexpr const char* kHeadlessRunHint = "pellmoor --headless --seconds 60 --screenshot shot.png";

class SdlSession {
 public:
  SdlSession() = default;
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  ~SdlSession();
  bool Start(bool headless, std::string& error);

 private:
  bool sdl_ = false, ttf_ = false;
};

}  // namespace pellmoor
