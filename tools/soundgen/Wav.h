// A rendered sound and its WAV file form (RIFF, 16-bit PCM, little-endian).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "soundgen/Dsp.h"

namespace pellmoor::soundgen {

struct Clip {
  std::string name;  // the clip name the sound manager looks up ("sfx_se_ui_menu_01")
  int rate = 22050;
  int channels = 1;
  bool loops = false;                 // rendered to repeat without a seam
  std::vector<std::int16_t> samples;  // interleaved when stereo

  std::size_t Frames() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  double Seconds() const { return static_cast<double>(Frames()) / rate; }
};

// Rounds to 16 bits; values outside [-1, 1] are clamped (the renderers keep well inside).
Clip MakeMono(std::string name, int rate, const Signal& s, bool loops);
Clip MakeStereo(std::string name, int rate, const Signal& left, const Signal& right, bool loops);

std::vector<std::uint8_t> EncodeWav(const Clip& clip);

}  // namespace pellmoor::soundgen
