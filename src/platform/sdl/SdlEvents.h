// Window and device events into the engine's Input: keys, the mouse as finger 0, touch fingers, one game
// controller (picked up when plugged in), pause on minimise or focus loss, quit on close. F11 switches full
// screen and F12 asks for a screenshot; both keys also reach Input.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/Input.h"
#include "platform/sdl/Letterbox.h"

struct SDL_Window;
// The library's own tag name, declared here so that callers need not include the library.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;

namespace pellmoor {

class SdlEvents final : public EventSource {
 public:
  // `window` is null for off-screen runs: no window events, no controllers, no addresses opened.
  explicit SdlEvents(SDL_Window* window);
  ~SdlEvents() override;

  Events Poll(Input& input) override;
  bool OpenAddress(const std::string& url) override;
  void SetFullscreen(bool fullscreen) override;
  bool Rumble(float power, float seconds) override;
  std::optional<bool> Fullscreen() const override {
    return window_ ? std::optional<bool>(fullscreen_) : std::nullopt;
  }

  // Where the screen sits in the window, for pointer positions (the renderer knows).
  std::function<Letterbox()> letterbox;
  // F12.
  std::function<void()> onScreenshot;

  // One event, as Poll handles it; tests push synthetic events through this.
  void Handle(const SDL_Event& event, Input& input, Events& events);

  static std::optional<Key> MapKey(std::int32_t keycode);
  static std::optional<Key> MapOtherKey(std::int32_t keycode);
  static std::optional<PadButton> MapButton(int controllerButton);

 private:
  Vec2 ToVirtual(float windowX, float windowY) const;
  Vec2 FingerToVirtual(float nx, float ny) const;
  int FingerSlot(std::int64_t sdlFinger, bool create);
  void OpenController(int deviceIndex, Input& input);

  SDL_Window* window_;
  bool fullscreen_ = false;
  bool minimized_ = false;
  bool focused_ = true;
  bool mouseDown_ = false;
  SDL_GameController* pad_ = nullptr;
  std::int32_t padInstance_ = -1;
  struct Finger {
    std::int64_t sdl;
    int id;
  };
  std::vector<Finger> fingers_;
};

}  // namespace pellmoor
