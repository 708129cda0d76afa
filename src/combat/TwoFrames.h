// Two pictures shown in turn, each for a while: the hero's breathing, the angel's wings, the princess.
#pragma once
#include <array>

#include "platform/engine/Render.h"

namespace pellmoor {

// Counts `delay` down by the frame's step; once it has run out, shows picture `key` on `body`, turns to the
// other one and starts the next `speed` seconds. True on the frame a picture was shown.
inline bool StepTwoFrames(const std::array<PictureId, 2>& frames, int& key, float& delay, float speed,
                          float step, Drawable* body) {
  if (delay > 0) {
    delay -= step;
    return false;
  }
  if (body && frames[static_cast<std::size_t>(key)])
    body->SetPictureId(frames[static_cast<std::size_t>(key)]);
  key = key == 0 ? 1 : 0;
  delay = speed;
  return true;
}

}  // namespace pellmoor
