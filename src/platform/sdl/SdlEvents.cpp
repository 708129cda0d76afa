/*
 * Turns SDL's events into calls on the game's Input and into the quit, pause and resume flags that
 * Poll returns. Poll empties the queue through Handle, which maps keys, buttons and positions and
 * drops what has no mapping. The mouse and touch fingers share one set of small ids, and one game
 * controller is used at a time. Minimising and focus are tracked as events arrive, but pause and
 * resume are decided only once the queue is empty.
 */
#include "platform/sdl/SdlEvents.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/Log.h"

namespace pellmoor {

// The window may be null for an off-screen run, and it is not destroyed here. The flag test also
// holds for desktop full screen, whose flag includes the SDL_WINDOW_FULLSCREEN bit.
SdlEvents::SdlEvents(SDL_Window* window) : window_(window) {
  if (window_) fullscreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

SdlEvents::~SdlEvents() {
  if (pad_) SDL_GameControllerClose(pad_);
}

// Maps SDL keycodes, which follow the keyboard layout and not the key's position. Both Enter keys
// become Key::Return; what has no case here is looked up in MapOtherKey, and nullopt makes Handle
// drop the key.
std::optional<Key> SdlEvents::MapKey(std::int32_t keycode) {
  switch (keycode) {
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_v:
      return Key::V;
    case SDLK_s:
      return Key::S;
    case SDLK_z:
      return Key::Z;
    case SDLK_j:
      return Key::J;
    case SDLK_k:
      return Key::K;
    case SDLK_q:
      return Key::Q;
    case SDLK_e:
      return Key::E;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_F11:
      return Key::F11;
    case SDLK_F12:
      return Key::F12;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    default:
      return MapOtherKey(keycode);
  }
}

// The keys beyond the game's fixed ones, which the player may bind to the play controls.
std::optional<Key> SdlEvents::MapOtherKey(std::int32_t keycode) {
  struct Pair {
    std::int32_t sdl;
    Key key;
  };
  // A keycode already handled in MapKey's switch would never be reached here, so each key belongs
  // in just one of the two.
  static constexpr Pair kPairs[] = {
      {SDLK_a, Key::A},
      {SDLK_b, Key::B},
      {SDLK_c, Key::C},
      {SDLK_d, Key::D},
      {SDLK_f, Key::F},
      {SDLK_g, Key::G},
      {SDLK_h, Key::H},
      {SDLK_i, Key::I},
      {SDLK_l, Key::L},
      {SDLK_m, Key::M},
      {SDLK_n, Key::N},
      {SDLK_o, Key::O},
      {SDLK_p, Key::P},
      {SDLK_r, Key::R},
      {SDLK_t, Key::T},
      {SDLK_u, Key::U},
      {SDLK_w, Key::W},
      {SDLK_x, Key::X},
      {SDLK_y, Key::Y},
      {SDLK_0, Key::Num0},
      {SDLK_1, Key::Num1},
      {SDLK_2, Key::Num2},
      {SDLK_3, Key::Num3},
      {SDLK_4, Key::Num4},
      {SDLK_5, Key::Num5},
      {SDLK_6, Key::Num6},
      {SDLK_7, Key::Num7},
      {SDLK_8, Key::Num8},
      {SDLK_9, Key::Num9},
      {SDLK_F1, Key::F1},
      {SDLK_F2, Key::F2},
      {SDLK_F3, Key::F3},
      {SDLK_F4, Key::F4},
      {SDLK_F5, Key::F5},
      {SDLK_F6, Key::F6},
      {SDLK_F7, Key::F7},
      {SDLK_F8, Key::F8},
      {SDLK_F9, Key::F9},
      {SDLK_F10, Key::F10},
      {SDLK_LSHIFT, Key::LeftShift},
      {SDLK_RSHIFT, Key::RightShift},
      {SDLK_LCTRL, Key::LeftCtrl},
      {SDLK_RCTRL, Key::RightCtrl},
      {SDLK_LALT, Key::LeftAlt},
      {SDLK_RALT, Key::RightAlt},
      {SDLK_INSERT, Key::Insert},
      {SDLK_DELETE, Key::Delete},
      {SDLK_HOME, Key::Home},
      {SDLK_END, Key::End},
      {SDLK_PAGEUP, Key::PageUp},
      {SDLK_PAGEDOWN, Key::PageDown},
      {SDLK_MINUS, Key::Minus},
      {SDLK_EQUALS, Key::Equals},
      {SDLK_LEFTBRACKET, Key::LeftBracket},
      {SDLK_RIGHTBRACKET, Key::RightBracket},
      {SDLK_SEMICOLON, Key::Semicolon},
      {SDLK_QUOTE, Key::Apostrophe},
      {SDLK_COMMA, Key::Comma},
      {SDLK_PERIOD, Key::Period},
      {SDLK_SLASH, Key::Slash},
      {SDLK_BACKSLASH, Key::Backslash},
      {SDLK_BACKQUOTE, Key::Grave},
      {SDLK_KP_0, Key::Kp0},
      {SDLK_KP_1, Key::Kp1},
      {SDLK_KP_2, Key::Kp2},
      {SDLK_KP_3, Key::Kp3},
      {SDLK_KP_4, Key::Kp4},
      {SDLK_KP_5, Key::Kp5},
      {SDLK_KP_6, Key::Kp6},
      {SDLK_KP_7, Key::Kp7},
      {SDLK_KP_8, Key::Kp8},
      {SDLK_KP_9, Key::Kp9},
      {SDLK_KP_PLUS, Key::KpPlus},
      {SDLK_KP_MINUS, Key::KpMinus},
      {SDLK_KP_MULTIPLY, Key::KpMultiply},
      {SDLK_KP_DIVIDE, Key::KpDivide},
      {SDLK_KP_PERIOD, Key::KpPeriod},
  };
  for (const Pair& p : kPairs)
    if (p.sdl == keycode) return p.key;
  return std::nullopt;
}

// Buttons without a case, such as the guide button and the stick presses, give nullopt and are
// dropped by Handle.
std::optional<PadButton> SdlEvents::MapButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DpadRight;
    default:
      return std::nullopt;
  }
}

// The letterbox is asked for at each call, so positions follow a window whose size changes; with
// no callback set, a default Letterbox is used.
Vec2 SdlEvents::ToVirtual(float wx, float wy) const {
  return WindowToVirtual(letterbox ? letterbox() : Letterbox{}, wx, wy);
}

// SDL gives touch positions as fractions of the window, so they are scaled to window units first
// and then take the mouse's path: 0.5 in a window 1280 wide becomes 640. Without a window the
// virtual screen's size stands in.
Vec2 SdlEvents::FingerToVirtual(float nx, float ny) const {
  int w = static_cast<int>(kScreenWidth), h = static_cast<int>(kScreenHeight);
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return ToVirtual(nx * static_cast<float>(w), ny * static_cast<float>(h));
}

// Touch fingers get the lowest free small id; the mouse holds 0 while its button is down.
int SdlEvents::FingerSlot(std::int64_t sdlFinger, bool create) {
  // A finger already known keeps its id for as long as it is down.
  for (const Finger& f : fingers_)
    if (f.sdl == sdlFinger) return f.id;
  // A move or lift of an unknown finger, such as one forgotten on a pause, gets -1 and is ignored
  // by Handle.
  if (!create) return -1;
  // With the mouse button down the first finger gets 1 and the second 2; when the first lifts, the
  // next finger gets 1 again. The search ends because only finitely many ids are taken.
  int id = 0;
  for (;; ++id) {
    const bool taken = (id == 0 && mouseDown_) || std::any_of(fingers_.begin(), fingers_.end(),
                                                              [id](const Finger& f) { return f.id == id; });
    if (!taken) break;
  }
  fingers_.push_back({sdlFinger, id});
  return id;
}

void SdlEvents::OpenController(int deviceIndex, Input& input) {
  // A controller that arrives while one is open is passed over; it gets its chance when the open
  // one is removed.
  if (pad_ || !SDL_IsGameController(deviceIndex)) return;
  pad_ = SDL_GameControllerOpen(deviceIndex);
  if (!pad_) {
    log::Warning(std::string("a game controller could not be opened: ") + SDL_GetError());
    return;
  }
  // SDL names a device by its index when it is added, but by its instance id in removal, button
  // and axis events, so that id is kept for comparing.
  padInstance_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
  input.SetPadConnected(true);
  const char* name = SDL_GameControllerName(pad_);
  log::Info(std::string("game controller connected: ") + (name ? name : "unnamed"));
}

// Handles one event. Minimising and focus changes only set flags here; Poll compares them
// afterwards.
void SdlEvents::Handle(const SDL_Event& e, Input& input, Events& events) {
  switch (e.type) {
    case SDL_QUIT:
      events.quit = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          // SDL may also send SDL_QUIT when the last window closes; both set the same flag, so
          // getting both does no harm.
          events.quit = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimized_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Repeats of a held key are dropped, so holding F11 switches full screen once and does not
      // flicker.
      if (e.key.repeat) break;
      const auto key = MapKey(e.key.keysym.sym);
      if (!key) break;
      const bool down = e.type == SDL_KEYDOWN;
      input.SetKey(*key, down);
      if (down && *key == Key::F11) SetFullscreen(!fullscreen_);
      if (down && *key == Key::F12 && onScreenshot) onScreenshot();
      break;
    }
    // The mouse is finger 0; touch-synthesised mouse events are ignored (the touch itself is handled).
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // A touch finger may already hold id 0, and two pointers under one id would mix up their
      // presses; the click is then ignored as a whole.
      if (std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.id == 0; })) break;
      mouseDown_ = true;
      input.TouchDown(0, ToVirtual(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      // mouseDown_ is false when the press was ignored or a pause has already released it, so no
      // TouchUp is sent without its TouchDown.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      input.TouchUp(0, ToVirtual(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input.TouchMove(0, ToVirtual(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // mouse-synthesised: the mouse is handled itself
      const Vec2 p = FingerToVirtual(e.tfinger.x, e.tfinger.y);
      // Only a finger going down may claim a new id; moves and lifts must find an existing one.
      const int id = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      if (e.type == SDL_FINGERDOWN) {
        input.TouchDown(id, p);
      } else if (e.type == SDL_FINGERMOTION) {
        input.TouchMove(id, p);
      } else {
        input.TouchUp(id, p);
        // Removed after TouchUp has used the id, which frees it for the next finger.
        std::erase_if(fingers_, [&](const Finger& f) { return f.sdl == e.tfinger.fingerId; });
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      OpenController(e.cdevice.which, input);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Removal events come for other devices too; only the open controller's matters.
      if (pad_ && e.cdevice.which == padInstance_) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
        padInstance_ = -1;
        input.SetPadConnected(false);
        log::Info("game controller disconnected");
        // Looks for another controller that is already plugged in and was passed over earlier.
        // pad_ must be null by now, or OpenController would return at once, and the disconnect is
        // reported first so that a replacement's connect has the last word.
        for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) OpenController(i, input);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Input from controllers other than the open one is ignored.
      if (e.cbutton.which != padInstance_) break;
      if (const auto b = MapButton(e.cbutton.button))
        input.SetPadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.which != padInstance_) break;
      // Sticks -1..1 with up positive, as the screen's y; triggers 0..1.
      const float v = std::max(-1.0f, static_cast<float>(e.caxis.value) / 32767.0f);
      // SDL's axis values run from -32768 to 32767, so the lowest divides to slightly less than
      // -1; the clamp above brings it back to exactly -1.
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
          input.SetPadAxis(PadAxis::LeftX, v);
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:
          // SDL's stick y grows downwards, hence the sign change.
          input.SetPadAxis(PadAxis::LeftY, -v);
          break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
          input.SetPadAxis(PadAxis::RightX, v);
          break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
          input.SetPadAxis(PadAxis::RightY, -v);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          input.SetPadAxis(PadAxis::LeftTrigger, std::max(0.0f, v));
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          input.SetPadAxis(PadAxis::RightTrigger, std::max(0.0f, v));
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

// Compares the state before and after the whole queue, so pause and resume are each reported once
// per change. Focus lost and regained within one call reports neither.
EventSource::Events SdlEvents::Poll(Input& input) {
  Events events;
  const bool wasPaused = minimized_ || !focused_;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e, input, events);
  // Either cause is enough: a window restored without focus is still paused.
  const bool paused = minimized_ || !focused_;
  if (paused && !wasPaused) {
    events.pause = true;
    // Keys and touches held when the window went away would otherwise stay held.
    input.ReleaseAll();
    // Forgotten together with ReleaseAll, so that these records agree with Input. A finger still
    // on the screen after the pause does nothing until it is lifted and put down again, and a late
    // mouse release is ignored.
    mouseDown_ = false;
    fingers_.clear();
  } else if (!paused && wasPaused) {
    events.resume = true;
  }
  return events;
}

// Returns true when SDL has accepted the request, which does not tell whether a page was shown.
// Off-screen runs only log the address.
bool SdlEvents::OpenAddress(const std::string& url) {
  if (!window_) {
    log::Info("off-screen run: the address is not opened: " + url);
    return false;
  }
  if (!url.starts_with("https://") && !url.starts_with("http://")) {
    log::Warning("only web addresses are opened, not: " + url);
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    log::Warning(std::string("the address could not be opened: ") + SDL_GetError());
    return false;
  }
  return true;
}

void SdlEvents::SetFullscreen(bool fullscreen) {
  if (!window_) return;
  // The desktop mode covers the screen at its current resolution and does not change the display
  // mode; 0 returns to a window.
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log::Warning(std::string("full screen could not be switched: ") + SDL_GetError());
    return;
  }
  // Updated only on success, so the next F11 toggles from the state the window is really in.
  fullscreen_ = fullscreen;
}

// Runs both motors at the same strength; false means no controller is open or SDL refused, for
// instance because the device cannot rumble.
bool SdlEvents::Rumble(float power, float seconds) {
  if (!pad_) return false;
  // Clamped before the conversion, as a float outside the integer's range has no defined result. A
  // power of 0.5 gives 32767 of 65535, and 0.25 seconds gives 250 ms; longer requests stop at 10
  // seconds.
  const auto strength = static_cast<Uint16>(std::clamp(power, 0.0f, 1.0f) * 0xFFFF);
  const auto ms = static_cast<Uint32>(std::clamp(seconds, 0.0f, 10.0f) * 1000);
  return SDL_GameControllerRumble(pad_, strength, strength, ms) == 0;
}

}  // namespace pellmoor
