/*
 * Passes text to and from the system clipboard through SDL.
 */
#include "platform/sdl/SdlClipboard.h"

#include <SDL.h>

#include "platform/engine/Log.h"

namespace pellmoor {

bool SdlClipboard::SetText(std::string_view text) {
  // SDL needs a terminating zero, which a string_view does not promise.
  const std::string copy(text);
  if (SDL_SetClipboardText(copy.c_str()) != 0) {
    log::Warning(std::string("clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
}

std::string SdlClipboard::GetText() const {
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  // The text belongs to the caller, so it is copied and then freed with SDL's own function.
  std::string out = text;
  SDL_free(text);
  return out;
}

}  // namespace pellmoor
