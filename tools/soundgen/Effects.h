// Sound effects: one short recipe per clip name, built from a handful of layers (tones with pitch and level
// curves, filtered noise, bells, crackles), then levelled so every effect sounds about as loud as the next.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "soundgen/Dsp.h"
#include "soundgen/Wav.h"

namespace pellmoor::soundgen {

constexpr int kEffectRate = 22050;

// A value over the seconds since a layer started.
using Curve = std::function<double(double)>;

enum class Wave { Sine, Square, Triangle, Saw };
enum class Band { Low, Band, High };

// The canvas one effect recipe draws on. Layers add into `s`; the noise source is seeded from the name.
struct Fx {
  Fx(std::string_view name, double seconds, int sampleRate = kEffectRate);

  int rate;
  Rng rng;
  Signal s;

  std::size_t Index(double t) const;
  void Tone(double start, double length, Wave wave, const Curve& hz, const Curve& amp, double duty = 0.5);
  void Noise(double start, double length, Band band, const Curve& cutoffHz, double q, const Curve& amp);

 private:
  std::size_t EndFade(std::size_t from, std::size_t to) const;
  static double FadeGain(std::size_t i, std::size_t to, std::size_t fade);
};

struct EffectInfo {
  std::string name;
  bool loops;
};

// Every effect clip name in catalogue order, with whether it is a seamless loop.
const std::vector<EffectInfo>& Effects();
// Renders one effect by name; false when the name is not an effect.
bool RenderEffect(std::string_view name, Clip& out);

}  // namespace pellmoor::soundgen
