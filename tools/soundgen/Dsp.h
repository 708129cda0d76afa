// Small signal toolkit shared by the effect synthesiser and the music sequencer: a seeded random source,
// band-limited oscillators, filters, envelopes and level measurement. Everything is plain double maths with
// no hidden state, so a sound rendered twice is the same sample for sample.
#pragma once
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pellmoor::soundgen {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Signal = std::vector<double>;

// FNV-1a: a stable 64-bit seed from a sound's name.
std::uint64_t HashName(std::string_view name);

// splitmix64 stream. Not std::mt19937 with std distributions, whose outputs differ between libraries.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  static Rng FromName(std::string_view name) { return Rng(HashName(name)); }
  std::uint64_t Next();
  double Uniform();  // [0, 1)
  double Bipolar() { return Uniform() * 2.0 - 1.0; }
  double Range(double a, double b) { return a + (b - a) * Uniform(); }
  int Int(int lo, int hi);  // [lo, hi]
  bool Chance(double p) { return Uniform() < p; }

 private:
  std::uint64_t state_;
};

inline double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }
inline double GainToDb(double g) { return g > 1e-12 ? 20.0 * std::log10(g) : -240.0; }

// Oscillators take a phase in [0, 1) and the phase step per sample (frequency / rate), which the polyBLEP
// correction needs to smooth the steps of squares and saws.
double PolyBlep(double t, double dt);
double Square(double phase, double dt, double duty);
double Saw(double phase, double dt);
double Triangle(double phase);
inline double Sine(double phase) { return std::sin(kTwoPi * phase); }

// Zero-delay-feedback state-variable filter (trapezoidal), stable under fast cutoff sweeps.
class Svf {
 public:
  struct Out {
    double low, band, high;
  };
  Out Process(double x, double cutoffHz, double q, double rate);

 private:
  double ic1_ = 0.0;
  double ic2_ = 0.0;
  // Coefficients of the last cutoff and q: most callers keep them fixed, and tan() per sample is costly.
  double lastCutoff_ = -1.0, lastQ_ = -1.0, lastRate_ = -1.0;
  double k_ = 0.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
};

class OnePole {
 public:
  double LowPass(double x, double cutoffHz, double rate);
  double HighPass(double x, double cutoffHz, double rate) { return x - LowPass(x, cutoffHz, rate); }

 private:
  double z_ = 0.0;
  double lastCutoff_ = -1.0, lastRate_ = -1.0, a_ = 0.0;
};

// Exponential glide from a to b over `length` (both positive), clamped outside [0, length].
double Glide(double a, double b, double t, double length);
// Attack / decay / sustain / release envelope of a note gated for `gate` seconds.
double Adsr(double t, double gate, double attack, double decay, double sustain, double release);
// Short linear attack followed by an exponential decay with time constant `tau`.
double Pluck(double t, double attack, double tau);

struct Level {
  double peak = 0.0;      // largest magnitude
  double rms = 0.0;       // over the whole signal
  double shortRms = 0.0;  // loudest 50 ms window: how loud a short effect sounds
};
Level Measure(const Signal& s, int rate);
Level MeasureStereo(const Signal& left, const Signal& right, int rate);

// Smooth saturation above `knee`, so a rare peak is rounded instead of clipped. Memoryless, so it keeps
// loops seamless.
double SoftLimit(double x, double knee);

}  // namespace pellmoor::soundgen
