/*
 * Supplies the per-sample arithmetic from which callers build and level sounds. Oscillators and
 * envelopes depend only on their arguments, so the caller advances phase and time itself. The
 * random stream and the filters carry state between calls, so their results depend on call order,
 * and separate signals need separate filter instances. Mono and stereo levels share one scan and
 * differ only in how a frame's energy and magnitude are read.
 */
#include "soundgen/Dsp.h"

#include <algorithm>

namespace pellmoor::soundgen {

std::uint64_t HashName(std::string_view name) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::uint64_t Rng::Next() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53, so the
// result never reaches 1.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

int Rng::Int(int lo, int hi) {
  // An empty or single-value range returns without drawing, so the stream does not advance.
  if (hi <= lo) return lo;
  const auto span = static_cast<std::uint64_t>(hi - lo + 1);
  return lo + static_cast<int>(Next() % span);
}

// Correction for a step at the phase wrap: it climbs from 0 towards 1 just before the wrap,
// restarts at -1 and returns to 0 within dt after it.
double PolyBlep(double t, double dt) {
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Square(double phase, double dt, double duty) {
  double v = phase < duty ? 1.0 : -1.0;
  v += PolyBlep(phase, dt);
  // Shifts the phase so the falling edge sits at 0, where PolyBlep expects a step: phase 0.1 with
  // duty 0.25 gives 0.85.
  double falling = phase - duty;
  if (falling < 0.0) falling += 1.0;
  v -= PolyBlep(falling, dt);
  // Centre narrow pulses so they carry no offset.
  return v - (2.0 * duty - 1.0);
}

double Saw(double phase, double dt) { return 2.0 * phase - 1.0 - PolyBlep(phase, dt); }

double Triangle(double phase) { return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase; }

Svf::Out Svf::Process(double x, double cutoffHz, double q, double rate) {
  if (cutoffHz != lastCutoff_ || q != lastQ_ || rate != lastRate_) {
    lastCutoff_ = cutoffHz;
    lastQ_ = q;
    lastRate_ = rate;
    // Staying below half the sample rate keeps tan() away from its pole.
    const double fc = std::clamp(cutoffHz, 10.0, rate * 0.45);
    const double g = std::tan(kPi * fc / rate);
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  const double v3 = x - ic2_;
  const double v1 = a1_ * ic1_ + a2_ * v3;
  const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  // The band output is scaled by k so its peak gain is 1 whatever the q.
  return {v2, k_ * v1, x - k_ * v1 - v2};
}

double OnePole::LowPass(double x, double cutoffHz, double rate) {
  if (cutoffHz != lastCutoff_ || rate != lastRate_) {
    lastCutoff_ = cutoffHz;
    lastRate_ = rate;
    a_ = 1.0 - std::exp(-kTwoPi * std::clamp(cutoffHz, 1.0, rate * 0.49) / rate);
  }
  z_ += a_ * (x - z_);
  return z_;
}

double Glide(double a, double b, double t, double length) {
  if (length <= 0.0 || t >= length) return b;
  if (t <= 0.0) return a;
  return a * std::pow(b / a, t / length);
}

double Adsr(double t, double gate, double attack, double decay, double sustain, double release) {
  if (t < 0.0) return 0.0;
  auto held = [&](double u) {
    if (u < attack) return u / attack;
    u -= attack;
    if (u < decay) return 1.0 + (sustain - 1.0) * (u / decay);
    return sustain;
  };
  if (t < gate) return held(t);
  // Release starts from the level reached at the gate, so a note let go early does not jump:
  // attack 0.1 and gate 0.05 start it at 0.5.
  const double start = held(gate);
  const double u = t - gate;
  if (u >= release) return 0.0;
  return start * (1.0 - u / release);
}

double Pluck(double t, double attack, double tau) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

namespace {

Level MeasureFrames(std::size_t frames, int rate, auto&& energy, auto&& magnitude) {
  Level level;
  double sum = 0.0;
  const std::size_t window = std::max<std::size_t>(1, static_cast<std::size_t>(rate / 20));
  double windowSum = 0.0;
  for (std::size_t i = 0; i < frames; ++i) {
    level.peak = std::max(level.peak, magnitude(i));
    const double e = energy(i);
    sum += e;
    windowSum += e;
    if (i >= window) windowSum -= energy(i - window);
    const double n = static_cast<double>(std::min(i + 1, window));
    // Partial windows are skipped except at the last frame, so a signal shorter than the window is
    // still measured over its own length.
    if (i + 1 >= window || i + 1 == frames) {
      level.shortRms = std::max(level.shortRms, std::sqrt(std::max(0.0, windowSum) / n));
    }
  }
  if (frames > 0) level.rms = std::sqrt(sum / static_cast<double>(frames));
  return level;
}

}  // namespace

Level Measure(const Signal& s, int rate) {
  return MeasureFrames(
      s.size(), rate, [&](std::size_t i) { return s[i] * s[i]; },
      [&](std::size_t i) { return std::abs(s[i]); });
}

Level MeasureStereo(const Signal& left, const Signal& right, int rate) {
  return MeasureFrames(
      std::min(left.size(), right.size()), rate,
      [&](std::size_t i) { return 0.5 * (left[i] * left[i] + right[i] * right[i]); },
      [&](std::size_t i) { return std::max(std::abs(left[i]), std::abs(right[i])); });
}

double SoftLimit(double x, double knee) {
  const double m = std::abs(x);
  if (m <= knee) return x;
  const double room = 1.0 - knee;
  // The slope is 1 at the knee, so the curve joins smoothly, then flattens towards 1: with knee
  // 0.75, an input of 1.0 gives about 0.94. The knee must be below 1, or room is not positive.
  const double y = knee + room * std::tanh((m - knee) / room);
  return x < 0.0 ? -y : y;
}

}  // namespace pellmoor::soundgen
