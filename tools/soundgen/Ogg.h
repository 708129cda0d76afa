// A rendered clip in Ogg Vorbis form, for the long loops (music, ambience): a tenth of the size of the
// WAV, and the mixer streams it. The stream's last page carries the exact sample count, so a decoder
// gives back exactly the rendered length and a loop wraps where the render wraps.
#pragma once
#include <cstdint>
#include <vector>

#include "soundgen/Wav.h"

namespace pellmoor::soundgen {

// Vorbis's variable bit rate quality, -0.1..1; 0.4 is about 128 kbit/s for stereo at 44.1 kHz.
inline constexpr float kOggQuality = 0.4f;

// Deterministic: the same clip gives the same bytes (the stream serial comes from the clip's name).
// Empty when the encoder refuses the clip's shape (rate or channel count).
std::vector<std::uint8_t> EncodeOgg(const Clip& clip, float quality = kOggQuality);

}  // namespace pellmoor::soundgen
