// Window and device events as the game sees them: the mouse as finger 0 through the letterbox, touches with
// their own ids, keys, pause on focus loss, quit on close.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/Input.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlEvents.h"

namespace pellmoor {
namespace {

TEST(Letterbox, FitsTheScreenAndMapsPointsToVirtualPixels) {
  struct Case {
    float w, h;
    Letterbox expect;
  };
  const Case cases[] = {
      {1280, 720, {0, 0, 1280, 720}},
      {1920, 1080, {0, 0, 1920, 1080}},
      {1000, 1000, {0, 218.75f, 1000, 562.5f}},  // bars above and below
      {2000, 720, {360, 0, 1280, 720}},          // bars left and right
  };
  for (const Case& c : cases) {
    const Letterbox lb = FitLetterbox(c.w, c.h);
    EXPECT_FLOAT_EQ(lb.x, c.expect.x);
    EXPECT_FLOAT_EQ(lb.y, c.expect.y);
    EXPECT_FLOAT_EQ(lb.w, c.expect.w);
    EXPECT_FLOAT_EQ(lb.h, c.expect.h);
    // The window's centre is the screen's origin; the screen's top left corner is (-640, 360).
    EXPECT_NEAR(WindowToVirtual(lb, c.w / 2, c.h / 2).x, 0, 1e-3);
    EXPECT_NEAR(WindowToVirtual(lb, c.w / 2, c.h / 2).y, 0, 1e-3);
    EXPECT_NEAR(WindowToVirtual(lb, lb.x, lb.y).x, -640, 1e-3);
    EXPECT_NEAR(WindowToVirtual(lb, lb.x, lb.y).y, 360, 1e-3);
  }
  // A point on a bar is outside the screen.
  EXPECT_GT(WindowToVirtual(FitLetterbox(1000, 1000), 500, 10).y, 360);
}

class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    events_.letterbox = [] { return FitLetterbox(1920, 1080); };
  }
  void TearDown() override { SDL_Quit(); }

  EventSource::Events Send(SDL_Event e) {
    EventSource::Events out;
    events_.Handle(e, input_, out);
    return out;
  }
  EventSource::Events Push(SDL_Event e) {
    SDL_PushEvent(&e);
    return events_.Poll(input_);
  }
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
  }
  static SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }

  SdlEvents events_{nullptr};
  Input input_;
};

TEST_F(EventsTest, TheMouseIsFingerZeroInVirtualPixels) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 960 + 150, 540 - 75));  // 1.5 window pixels a virtual pixel
  ASSERT_EQ(input_.TouchCount(), 1u);
  EXPECT_EQ(input_.Touches()[0].fingerId, 0);
  EXPECT_EQ(input_.Touches()[0].phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(input_.Touches()[0].position.x, 100);
  EXPECT_FLOAT_EQ(input_.Touches()[0].position.y, 50);
  input_.BeginFrame();
  Send(Mouse(SDL_MOUSEMOTION, 960, 540));
  EXPECT_EQ(input_.Touches()[0].phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(input_.PointerPosition().x, 0);
  Send(Mouse(SDL_MOUSEBUTTONUP, 960, 540));
  EXPECT_EQ(input_.Touches()[0].phase, TouchPhase::Ended);
  input_.BeginFrame();
  EXPECT_EQ(input_.TouchCount(), 0u);
}

// Each press reaches the game once: mouse events SDL makes from touches, and touches it makes from the
// mouse, are not fed a second time.
TEST_F(EventsTest, SynthesisedEventsAreIgnored) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID));
  Send(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  EXPECT_EQ(input_.TouchCount(), 0u);
}

TEST_F(EventsTest, TouchesKeepTheirOwnIds) {
  // Without a window the screen is 1280 x 720 at the window's full size.
  events_.letterbox = [] { return FitLetterbox(1280, 720); };
  Send(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
  Send(Finger(SDL_FINGERDOWN, 77, 0.75f, 0.25f));
  ASSERT_EQ(input_.TouchCount(), 2u);
  EXPECT_EQ(input_.Touches()[0].fingerId, 0);
  EXPECT_EQ(input_.Touches()[1].fingerId, 1);
  EXPECT_FLOAT_EQ(input_.Touches()[0].position.x, -320);
  EXPECT_FLOAT_EQ(input_.Touches()[1].position.y, 180);
  // The mouse cannot take finger 0 while a touch holds it.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  EXPECT_EQ(input_.TouchCount(), 2u);
  Send(Finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
  input_.BeginFrame();
  Send(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
  ASSERT_EQ(input_.TouchCount(), 1u);
  EXPECT_EQ(input_.Touches()[0].fingerId, 1);
  EXPECT_EQ(input_.Touches()[0].phase, TouchPhase::Moved);
  // A new finger takes the lowest free id again.
  Send(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
  EXPECT_EQ(input_.Touches()[1].fingerId, 0);
  // Motion of a finger never seen going down is dropped.
  Send(Finger(SDL_FINGERMOTION, 123456, 0.5f, 0.5f));
  EXPECT_EQ(input_.TouchCount(), 2u);
}

TEST_F(EventsTest, KeysMapToTheGamesKeys) {
  const std::pair<SDL_Keycode, Key> keys[] = {
      {SDLK_ESCAPE, Key::Escape}, {SDLK_RETURN, Key::Return}, {SDLK_KP_ENTER, Key::Return},
      {SDLK_SPACE, Key::Space},   {SDLK_v, Key::V},           {SDLK_s, Key::S},
      {SDLK_z, Key::Z},           {SDLK_j, Key::J},           {SDLK_k, Key::K},
      {SDLK_q, Key::Q},           {SDLK_e, Key::E},           {SDLK_LEFT, Key::Left},
      {SDLK_RIGHT, Key::Right},   {SDLK_UP, Key::Up},         {SDLK_DOWN, Key::Down},
      {SDLK_F11, Key::F11},
  };
  for (const auto& [sdl, key] : keys) {
    Send(KeyEvent(SDL_KEYDOWN, sdl));
    EXPECT_TRUE(input_.KeyDown(key)) << SDL_GetKeyName(sdl);
    Send(KeyEvent(SDL_KEYUP, sdl));
    EXPECT_TRUE(input_.KeyUp(key)) << SDL_GetKeyName(sdl);
    input_.BeginFrame();
  }
  EXPECT_FALSE(SdlEvents::MapKey(SDLK_F13).has_value());
  // Auto-repeat is not a new press.
  Send(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
  input_.BeginFrame();
  Send(KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 1));
  EXPECT_FALSE(input_.KeyDown(Key::Space));
  EXPECT_TRUE(input_.KeyHeld(Key::Space));
}

TEST_F(EventsTest, F12AsksForAScreenshot) {
  int asked = 0;
  events_.onScreenshot = [&asked] { ++asked; };
  Send(KeyEvent(SDL_KEYDOWN, SDLK_F12));
  Send(KeyEvent(SDL_KEYUP, SDLK_F12));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(input_.KeyUp(Key::F12));
}

TEST_F(EventsTest, ControllerButtonsMap) {
  const std::pair<int, PadButton> buttons[] = {
      {SDL_CONTROLLER_BUTTON_A, PadButton::A},
      {SDL_CONTROLLER_BUTTON_B, PadButton::B},
      {SDL_CONTROLLER_BUTTON_X, PadButton::X},
      {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
      {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
  };
  for (const auto& [sdl, pad] : buttons) EXPECT_EQ(SdlEvents::MapButton(sdl), pad);
  EXPECT_FALSE(SdlEvents::MapButton(SDL_CONTROLLER_BUTTON_GUIDE).has_value());
  // Events of a controller that was never opened are not the game's.
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.which = 5;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  Send(e);
  EXPECT_FALSE(input_.PadDown(PadButton::A));
}

TEST_F(EventsTest, FocusLossPausesAndReleasesWhatWasHeld) {
  Send(KeyEvent(SDL_KEYDOWN, SDLK_j));
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 960, 540));
  input_.BeginFrame();
  const auto lost = Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_TRUE(lost.pause);
  EXPECT_FALSE(lost.resume);
  EXPECT_FALSE(input_.KeyHeld(Key::J));
  EXPECT_EQ(input_.Touches()[0].phase, TouchPhase::Cancelled);
  // Minimised as well: still one pause, and back only when both are over.
  EXPECT_FALSE(Push(Window(SDL_WINDOWEVENT_MINIMIZED)).pause);
  EXPECT_FALSE(Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED)).resume);
  const auto back = Push(Window(SDL_WINDOWEVENT_RESTORED));
  EXPECT_TRUE(back.resume);
  EXPECT_FALSE(back.pause);
}

TEST_F(EventsTest, ClosingTheWindowQuits) {
  EXPECT_TRUE(Push(Window(SDL_WINDOWEVENT_CLOSE)).quit);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_TRUE(Push(quit).quit);
}

TEST_F(EventsTest, NoAddressIsOpenedWithoutAWindow) {
  EXPECT_FALSE(events_.OpenAddress("https://example.org"));
}

}  // namespace
}  // namespace pellmoor
