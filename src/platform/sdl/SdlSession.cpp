#include "platform/sdl/SdlSession.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/engine/Log.h"

namespace pellmoor {

bool SdlSession::Start(bool headless, std::string& error) {
  SDL_SetHint(SDL_HINT_APP_NAME, "Pellmoor");
  // The mouse is fed to the game as finger 0 by the event source, and touches arrive as touches: neither
  // is translated into the other, so each press reaches the game once.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // Headless runs play no sound (the runner gives the engine its null audio); should a test open the
  // mixer anyway, it gets the dummy driver rather than a real device.
  if (headless) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL cannot start: ") + SDL_GetError();
    return false;
  }
  sdl_ = true;
  if (!headless) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("no window can be opened (") + SDL_GetError() +
              "). Without a display, run headless: " + kHeadlessRunHint;
      return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      log::Warning(std::string("game controllers are not available: ") + SDL_GetError());
  }
  if (TTF_Init() != 0) {
    error = std::string("the text library cannot start: ") + TTF_GetError();
    return false;
  }
  ttf_ = true;
  return true;
}

SdlSession::~SdlSession() {
  if (ttf_) TTF_Quit();
  if (sdl_) SDL_Quit();
}

}  // namespace pellmoor
