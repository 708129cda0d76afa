#include "soundgen/Effects.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace pellmoor::soundgen {

Fx::Fx(std::string_view name, double seconds, int sampleRate)
    : rate(sampleRate), rng(Rng::FromName(name)), s(static_cast<std::size_t>(seconds * sampleRate), 0.0) {}

// Every layer ends with a 3 ms fade, so a layer cut while still sounding does not click.
std::size_t Fx::EndFade(std::size_t from, std::size_t to) const {
  return std::min(to - from, static_cast<std::size_t>(rate * 0.003) + 1);
}

double Fx::FadeGain(std::size_t i, std::size_t to, std::size_t fade) {
  const std::size_t left = to - i;
  return left >= fade ? 1.0 : static_cast<double>(left) / static_cast<double>(fade);
}

std::size_t Fx::Index(double t) const {
  if (t <= 0.0) return 0;
  return std::min(s.size(), static_cast<std::size_t>(t * rate));
}

void Fx::Tone(double start, double length, Wave wave, const Curve& hz, const Curve& amp, double duty) {
  const std::size_t from = Index(start);
  const std::size_t to = Index(start + length);
  const std::size_t fade = EndFade(from, to);
  double phase = 0.0;
  for (std::size_t i = from; i < to; ++i) {
    const double t = static_cast<double>(i - from) / rate;
    const double dt = std::clamp(hz(t) / rate, 0.0, 0.49);
    double v = 0.0;
    switch (wave) {
      case Wave::Sine:
        v = Sine(phase);
        break;
      case Wave::Square:
        v = Square(phase, dt, duty);
        break;
      case Wave::Triangle:
        v = Triangle(phase);
        break;
      case Wave::Saw:
        v = Saw(phase, dt);
        break;
    }
    s[i] += amp(t) * v * FadeGain(i, to, fade);
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
  }
}

void Fx::Noise(double start, double length, Band band, const Curve& cutoffHz, double q, const Curve& amp) {
  const std::size_t from = Index(start);
  const std::size_t to = Index(start + length);
  const std::size_t fade = EndFade(from, to);
  Svf filter;
  for (std::size_t i = from; i < to; ++i) {
    const double t = static_cast<double>(i - from) / rate;
    const Svf::Out o = filter.Process(rng.Bipolar(), cutoffHz(t), q, rate);
    const double v = band == Band::Low ? o.low : band == Band::Band ? o.band : o.high;
    s[i] += amp(t) * v * FadeGain(i, to, fade);
  }
}

namespace {

// ---- curves ----

Curve Const(double v) {
  return [v](double) { return v; };
}
Curve Exp(double a, double b, double length) {
  return [=](double t) { return Glide(a, b, t, length); };
}
Curve Decay(double gain, double tau, double attack = 0.002) {
  return [=](double t) { return gain * Pluck(t, attack, tau); };
}
Curve Gate(double gain, double gate, double attack, double decay, double sustain, double release) {
  return [=](double t) { return gain * Adsr(t, gate, attack, decay, sustain, release); };
}
// Rises and falls like sin² over `length`, peaking at `peakAt` (a fraction of the length).
Curve Hump(double gain, double length, double peakAt) {
  return [=](double t) {
    const double u = std::clamp(t / length, 0.0, 1.0);
    const double w = u < peakAt ? 0.5 * u / peakAt : 0.5 + 0.5 * (u - peakAt) / (1.0 - peakAt);
    const double v = std::sin(kPi * w);
    return gain * v * v;
  };
}
Curve Vibrato(double hz, double rate, double depthSemis, double delay = 0.0) {
  return [=](double t) {
    const double d = t < delay ? 0.0 : std::min(1.0, (t - delay) / 0.1) * depthSemis;
    return hz * std::pow(2.0, d * std::sin(kTwoPi * rate * t) / 12.0);
  };
}

double Hz(double midi) { return MidiToHz(midi); }

// ---- layers ----

// Bright plucked note: the workhorse of chimes, coins and arpeggios.
void Ping(Fx& fx, double start, double hz, double tau, double gain, Wave wave = Wave::Square,
          double duty = 0.25) {
  fx.Tone(start, tau * 7.0, wave, Const(hz), Decay(gain, tau), duty);
}

// Inharmonic partials, each decaying faster than the one below: glass, metal, bells.
void Bell(Fx& fx, double start, double hz, double tau, double gain, std::initializer_list<double> ratios,
          std::initializer_list<double> weights) {
  auto w = weights.begin();
  int k = 0;
  for (double r : ratios) {
    const double f = hz * r;
    const double weight = w != weights.end() ? *w++ : 0.1;
    if (f < fx.rate * 0.45)
      fx.Tone(start, tau * 7.0, Wave::Sine, Const(f), Decay(gain * weight, tau / (1.0 + 0.7 * k)));
    ++k;
  }
}
void GlassBell(Fx& fx, double start, double hz, double tau, double gain) {
  Bell(fx, start, hz, tau, gain, {1.0, 2.76, 5.40, 8.93}, {1.0, 0.45, 0.22, 0.1});
}
void CoinBell(Fx& fx, double start, double hz, double tau, double gain) {
  Bell(fx, start, hz, tau, gain, {1.0, 2.0, 3.0, 4.16}, {1.0, 0.5, 0.25, 0.12});
}
void MetalBell(Fx& fx, double start, double hz, double tau, double gain) {
  Bell(fx, start, hz, tau, gain, {1.0, 1.59, 2.14, 2.83, 3.5, 4.1}, {1.0, 0.7, 0.55, 0.4, 0.3, 0.2});
}

// Sine with a falling pitch: the body of hits, thuds and explosions.
void Thump(Fx& fx, double start, double f0, double f1, double drop, double tau, double gain) {
  fx.Tone(start, tau * 6.0, Wave::Sine, Exp(f0, f1, drop), Decay(gain, tau, 0.001));
}

// Band-passed noise whose centre sweeps: swings, dashes, gusts.
void Whoosh(Fx& fx, double start, double length, double c0, double c1, double q, double gain,
            double peakAt = 0.4) {
  fx.Noise(start, length, Band::Band, Exp(c0, c1, length * 0.7), q, Hump(gain, length, peakAt));
}

// Low-passed noise with a closing filter and a decay: bursts, explosions, rumbles.
void Burst(Fx& fx, double start, double length, double c0, double c1, double tau, double gain,
           double attack = 0.003) {
  fx.Noise(start, length, Band::Low, Exp(c0, c1, length), 0.7, Decay(gain, tau, attack));
}

// A short click of high noise: the edge of a hit or of a UI press.
void Tick(Fx& fx, double start, double cutoff, double length, double gain) {
  fx.Noise(start, length, Band::High, Const(cutoff), 0.7, Decay(gain, length / 3.0, 0.0005));
}

// Random sparks: many tiny noise ticks, denser and louder at the start when `fade` is set.
void Crackle(Fx& fx, double start, double length, double perSecond, double gain, bool fade) {
  const int count = static_cast<int>(perSecond * length);
  for (int i = 0; i < count; ++i) {
    const double t = fx.rng.Range(0.0, length);
    const double env = fade ? std::exp(-3.0 * t / length) : 1.0;
    const double len = fx.rng.Range(0.001, 0.005);
    fx.Noise(start + t, len * 4.0, Band::Band, Const(fx.rng.Range(1800.0, 7000.0)), 1.5,
             Decay(gain * env * fx.rng.Range(0.3, 1.0), len, 0.0003));
  }
}

// One bubble: a sine whose pitch rises as it decays.
void Bubble(Fx& fx, double start, double hz, double length, double gain) {
  fx.Tone(
      start, length, Wave::Sine, [=](double t) { return hz * (1.0 + 1.8 * t / length); },
      [=](double t) { return gain * Pluck(t, 0.003, length / 3.0); });
}

void Arpeggio(Fx& fx, double start, double step, std::initializer_list<int> midis, double tau, double gain,
              Wave wave = Wave::Square, double duty = 0.25, double lastTau = 0.0) {
  int i = 0;
  const int n = static_cast<int>(midis.size());
  for (int m : midis) {
    const bool last = i == n - 1;
    Ping(fx, start + step * i, Hz(m), last && lastTau > 0.0 ? lastTau : tau, gain, wave, duty);
    ++i;
  }
}

// Sparkles: high glassy pings scattered over a span.
void Sparkles(Fx& fx, double start, double length, int count, double gain, double lo = 2200.0,
              double hi = 5200.0) {
  for (int i = 0; i < count; ++i) {
    GlassBell(fx, start + fx.rng.Range(0.0, length), fx.rng.Range(lo, hi), fx.rng.Range(0.03, 0.08),
              gain * fx.rng.Range(0.4, 1.0));
  }
}

// ---- levelling ----

// Effects are levelled on their loudest 50 ms so a click and an explosion feel equally present; the peak
// stays below the ceiling through a soft knee rather than a hard clip.
constexpr double kEffectTargetDb = -13.0;
constexpr double kCeiling = 0.891;  // -1 dBFS

struct Finish {
  double trimDb = 0.0;  // deliberate offset from the common loudness
  double ceiling = kCeiling;
};

void LevelEffect(Signal& s, int rate, const Finish& f) {
  OnePole dc;
  for (double& x : s) x = dc.HighPass(x, 25.0, rate);
  const Level before = Measure(s, rate);
  if (before.peak <= 0.0) return;
  double gain = DbToGain(kEffectTargetDb + f.trimDb) / std::max(before.shortRms, 1e-9);
  gain = std::min(gain, 1.35 * f.ceiling / before.peak);
  for (double& x : s) x = f.ceiling * SoftLimit(x * gain / f.ceiling, 0.75);
  // Cut the silent tail, then fade both ends so nothing clicks.
  std::size_t last = s.size();
  while (last > 0 && std::abs(s[last - 1]) < 0.0005) --last;
  const std::size_t fadeOut = static_cast<std::size_t>(rate * 0.006);
  s.resize(std::min(s.size(), last + fadeOut));
  const std::size_t n = s.size();
  const std::size_t fade = std::min(fadeOut, n);
  for (std::size_t i = 0; i < fade; ++i) s[n - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
  const std::size_t fadeIn = std::min(n, static_cast<std::size_t>(rate * 0.001));
  for (std::size_t i = 0; i < fadeIn; ++i) s[i] *= static_cast<double>(i) / static_cast<double>(fadeIn);
}

// Loops are levelled on their whole RMS; a constant offset and a memoryless limiter keep the seam intact.
void LevelLoop(Signal& s, double targetDb) {
  double mean = 0.0;
  for (double x : s) mean += x;
  mean /= static_cast<double>(std::max<std::size_t>(1, s.size()));
  double sum = 0.0;
  for (double& x : s) {
    x -= mean;
    sum += x * x;
  }
  const double rms = std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, s.size())));
  const double gain = DbToGain(targetDb) / std::max(rms, 1e-9);
  for (double& x : s) x = kCeiling * SoftLimit(x * gain / kCeiling, 0.75);
}

// Runs a filter over a periodic signal twice and keeps the second pass, so its state at the end of the loop
// flows into the start.
template <class F>
void FilterCircular(Signal& s, F&& filter) {
  for (double x : s) filter(x);
  for (double& x : s) x = filter(x);
}

// Adds a short burst at `pos`, wrapping past the end of a loop.
void AddWrapped(Signal& loop, std::size_t pos, const Signal& grain) {
  for (std::size_t j = 0; j < grain.size(); ++j) loop[(pos + j) % loop.size()] += grain[j];
}

// ---- recipes ----

using Recipe = std::function<void(Fx&)>;

struct Def {
  std::string name;
  double seconds;
  Recipe recipe;
  Finish finish;
};

// Menus and windows.

void MenuSelect(Fx& fx) {  // confirm: a bright rising pair with a soft echo
  Ping(fx, 0.0, Hz(88), 0.03, 0.5, Wave::Square, 0.25);
  Ping(fx, 0.055, Hz(95), 0.09, 0.55, Wave::Square, 0.25);
  Ping(fx, 0.055, Hz(83), 0.08, 0.25, Wave::Triangle);
  Ping(fx, 0.16, Hz(95), 0.08, 0.15, Wave::Square, 0.25);
}
void MenuBack(Fx& fx) {  // close or cancel: a short falling pair
  Ping(fx, 0.0, Hz(81), 0.025, 0.5, Wave::Square, 0.5);
  Ping(fx, 0.045, Hz(76), 0.045, 0.5, Wave::Square, 0.5);
}
void MenuMove(Fx& fx) {  // cursor step: a tiny tick
  Ping(fx, 0.0, Hz(91), 0.018, 0.6, Wave::Triangle);
  Tick(fx, 0.0, 4000.0, 0.004, 0.3);
}
void MenuOpen(Fx& fx) {  // a window opens: a quick upward slide into a ping
  fx.Tone(0.0, 0.08, Wave::Square, Exp(600.0, 1400.0, 0.08), Gate(0.35, 0.07, 0.003, 0.02, 0.8, 0.01), 0.125);
  Ping(fx, 0.075, Hz(84), 0.06, 0.5, Wave::Square, 0.25);
  Ping(fx, 0.075, Hz(91), 0.05, 0.2, Wave::Triangle);
}
void TabTouch(Fx& fx) {  // tab or toggle: the shortest click
  Tick(fx, 0.0, 3000.0, 0.004, 0.5);
  fx.Tone(0.0, 0.06, Wave::Sine, Exp(2000.0, 1600.0, 0.02), Decay(0.6, 0.012, 0.0005));
}
void ItemSelect(Fx& fx) {  // picking an item: a ping that slides up a fourth
  fx.Tone(0.0, 0.2, Wave::Square, Exp(Hz(79), Hz(86), 0.03), Decay(0.5, 0.05), 0.25);
  Ping(fx, 0.0, Hz(98), 0.03, 0.12, Wave::Sine);
}
void SpendMoney(Fx& fx) {  // a purchase: drawer clack, then two coin bells
  Burst(fx, 0.0, 0.05, 5000.0, 2500.0, 0.012, 0.6);
  Thump(fx, 0.0, 300.0, 120.0, 0.03, 0.02, 0.3);
  CoinBell(fx, 0.03, Hz(83), 0.09, 0.45);
  CoinBell(fx, 0.10, Hz(88), 0.16, 0.5);
}
void ClickUp(Fx& fx) {  // an attribute level: a quick rising arpeggio
  Arpeggio(fx, 0.0, 0.045, {72, 76, 79, 84}, 0.04, 0.45, Wave::Square, 0.25, 0.12);
  Ping(fx, 0.135, Hz(91), 0.1, 0.15, Wave::Triangle);
}
void AddOption(Fx& fx) {  // enchanting an item: a trembling upward shimmer ending on a chord
  fx.Tone(0.0, 0.4, Wave::Triangle, Exp(500.0, 2000.0, 0.38),
          [](double t) { return 0.3 * Hump(1.0, 0.4, 0.8)(t) * (0.6 + 0.4 * std::sin(kTwoPi * 18.0 * t)); });
  Sparkles(fx, 0.08, 0.5, 9, 0.22);
  for (int m : {84, 88, 91}) Ping(fx, 0.36, Hz(m), 0.14, 0.2, Wave::Square, 0.125);
  GlassBell(fx, 0.36, Hz(96), 0.2, 0.2);
}

// Pick-ups, chests and decorations.

void Gold(Fx& fx) {  // the classic two-note coin
  Ping(fx, 0.0, Hz(83), 0.03, 0.45, Wave::Square, 0.5);
  fx.Tone(0.05, 0.4, Wave::Square, Const(Hz(88)), Decay(0.45, 0.1), 0.5);
  Ping(fx, 0.05, Hz(100), 0.05, 0.08, Wave::Sine);
}
void Crystal(Fx& fx) {  // a gem: glass bells a fifth apart
  GlassBell(fx, 0.0, 1760.0, 0.22, 0.45);
  GlassBell(fx, 0.06, 2637.0, 0.3, 0.4);
  Sparkles(fx, 0.05, 0.3, 4, 0.15, 3500.0, 6000.0);
}
void ChestKey(Fx& fx) {  // a key: a jingle of small metal clinks
  for (int i = 0; i < 5; ++i) {
    MetalBell(fx, i * 0.045 + fx.rng.Range(0.0, 0.015), fx.rng.Range(1900.0, 3100.0),
              fx.rng.Range(0.04, 0.07), 0.25 * (1.0 - 0.1 * i));
  }
  Tick(fx, 0.0, 5000.0, 0.003, 0.2);
}
void Potion(Fx& fx) {  // a potion bottle: bubbles and a glassy clink
  const double times[] = {0.0, 0.045, 0.085, 0.13, 0.18, 0.21};
  for (double t : times) Bubble(fx, t, fx.rng.Range(380.0, 900.0), 0.06, 0.5);
  GlassBell(fx, 0.02, 2300.0, 0.08, 0.15);
}
void Special(Fx& fx) {  // a special item: a sparkling run up
  Arpeggio(fx, 0.0, 0.035, {79, 83, 86, 91, 95}, 0.05, 0.35, Wave::Square, 0.125, 0.18);
  Sparkles(fx, 0.1, 0.45, 8, 0.2);
}
void Food(Fx& fx) {  // food: two chomps and a happy gulp
  for (double t : {0.0, 0.12}) {
    Burst(fx, t, 0.08, 1500.0, 600.0, 0.03, 0.7, 0.004);
    Thump(fx, t, 240.0, 120.0, 0.05, 0.035, 0.5);
  }
  fx.Tone(0.25, 0.12, Wave::Square, Exp(300.0, 560.0, 0.08), Gate(0.35, 0.08, 0.005, 0.03, 0.7, 0.03), 0.125);
}
void TreasureChest(Fx& fx) {  // a chest: a creaking lid, the latch, then a little fanfare
  Rng wobble = fx.rng;
  const double w1 = wobble.Range(5.0, 9.0);
  fx.Noise(0.0, 0.35, Band::Band, Const(900.0), 3.0, Hump(0.25, 0.35, 0.6));
  fx.Tone(
      0.0, 0.35, Wave::Saw, [=](double t) { return 85.0 + 25.0 * std::sin(kTwoPi * w1 * t) + 60.0 * t; },
      Hump(0.25, 0.35, 0.5));
  Thump(fx, 0.34, 150.0, 60.0, 0.05, 0.05, 0.6);
  Tick(fx, 0.34, 2500.0, 0.006, 0.35);
  Arpeggio(fx, 0.42, 0.06, {84, 88, 91, 96}, 0.05, 0.35, Wave::Square, 0.25, 0.22);
  Sparkles(fx, 0.55, 0.45, 8, 0.18);
}
void PotBreak(Fx& fx) {  // a pot shatters: a crack, a thud and falling shards
  fx.Noise(0.0, 0.15, Band::High, Const(1500.0), 0.7, Decay(0.6, 0.04, 0.0005));
  fx.Noise(0.0, 0.2, Band::Band, Const(4000.0), 1.2, Decay(0.4, 0.06, 0.001));
  Thump(fx, 0.0, 190.0, 80.0, 0.05, 0.05, 0.5);
  for (int i = 0; i < 7; ++i) {
    Bell(fx, fx.rng.Range(0.01, 0.25), fx.rng.Range(1800.0, 4200.0), fx.rng.Range(0.02, 0.05),
         fx.rng.Range(0.1, 0.25), {1.0, 2.3, 3.9}, {1.0, 0.5, 0.3});
  }
}
void Artifact(Fx& fx) {  // an artifact taken: a warm major-seventh swell under a bell
  for (int m : {72, 76, 79, 83}) {
    fx.Tone(0.0, 0.9, Wave::Triangle, Vibrato(Hz(m), 5.0, 0.1, 0.2), Gate(0.22, 0.55, 0.06, 0.2, 0.7, 0.3));
    fx.Tone(0.0, 0.9, Wave::Square, Const(Hz(m + 12) * 1.003), Gate(0.05, 0.55, 0.1, 0.2, 0.6, 0.3), 0.125);
  }
  GlassBell(fx, 0.0, Hz(98), 0.35, 0.3);
  Sparkles(fx, 0.1, 0.6, 6, 0.15);
}
void ArtifactEvent(Fx& fx) {  // an artifact appears: a long rising shimmer that blooms into a chord
  for (int v = 0; v < 4; ++v) {
    const double base = 300.0 * std::pow(1.5, v * 0.5);
    fx.Tone(
        0.0, 1.3, Wave::Sine,
        [=](double t) { return Glide(base, base * 4.0, t, 1.2) * (1.0 + 0.01 * std::sin(kTwoPi * 6.0 * t)); },
        Hump(0.15, 1.3, 0.85));
  }
  fx.Noise(0.0, 1.3, Band::Band, Exp(800.0, 6000.0, 1.2), 2.0, Hump(0.12, 1.3, 0.85));
  Sparkles(fx, 0.3, 1.0, 14, 0.15);
  for (int m : {60, 67, 72, 76, 79, 84, 88})
    Ping(fx, 1.2, Hz(m), 0.35, 0.13, Wave::Square, m < 72 ? 0.5 : 0.25);
  GlassBell(fx, 1.2, Hz(96), 0.4, 0.3);
  Sparkles(fx, 1.25, 0.9, 10, 0.12);
}

// Attacks, skills and hits.

void NormalHit(Fx& fx, int variant) {  // a punchy impact: a crack, a thump and a short body of noise
  const double f0[] = {170.0, 145.0, 195.0};
  const double bright[] = {5500.0, 4200.0, 7000.0};
  const int v = variant - 1;
  Tick(fx, 0.0, 2500.0, 0.004, 0.5);
  Thump(fx, 0.0, f0[v], 50.0, 0.06, 0.06, 0.9);
  Burst(fx, 0.0, 0.15, bright[v], 700.0, 0.03, 0.8, 0.0008);
  if (variant == 3) fx.Tone(0.0, 0.06, Wave::Square, Exp(260.0, 90.0, 0.05), Decay(0.2, 0.02, 0.001), 0.25);
}
void Sword(Fx& fx, int variant) {  // a swing: band-passed noise sweeping up and back
  const double c0[] = {600.0, 800.0, 500.0};
  const double c1[] = {4500.0, 6000.0, 3600.0};
  const double len[] = {0.2, 0.18, 0.24};
  const int v = variant - 1;
  fx.Noise(
      0.0, len[v], Band::Band,
      [=](double t) {
        const double rise = Glide(c0[v], c1[v], t, len[v] * 0.45);
        return t < len[v] * 0.45 ? rise : Glide(c1[v], c1[v] * 0.6, t - len[v] * 0.45, len[v] * 0.55);
      },
      1.8, Hump(0.9, len[v], 0.35));
  fx.Noise(0.0, len[v], Band::High, Const(5000.0), 0.7, Hump(0.15, len[v], 0.3));
  if (variant == 2) Bell(fx, 0.05, 2800.0, 0.05, 0.08, {1.0, 2.41}, {1.0, 0.4});
}
void Lightning(Fx& fx, int variant) {  // the lightning skill: a zap, crackling sparks and thunder
  const double rumble = variant == 1 ? 0.35 : 0.5;
  Tick(fx, 0.0, 1500.0, 0.01, 0.8);
  Crackle(fx, 0.0, 0.55, variant == 1 ? 260.0 : 200.0, 0.8, true);
  Rng jitter(HashName(variant == 1 ? "zap-a" : "zap-b"));
  Signal steps(64);
  for (double& st : steps) st = jitter.Range(70.0, 220.0);
  fx.Tone(
      0.0, 0.4, Wave::Saw,
      [&steps](double t) { return steps[static_cast<std::size_t>(t * 150.0) % steps.size()]; },
      Decay(0.25, 0.12, 0.001));
  fx.Noise(0.0, 0.4, Band::Band, Exp(5000.0, 1500.0, 0.3), 0.8, Decay(0.5, 0.08, 0.001));
  Burst(fx, 0.04, variant == 1 ? 0.9 : 1.2, 500.0, 120.0, rumble, 0.8, 0.04);
}
void MidairHit(Fx& fx, int variant) {  // an air hit: sharper than a ground hit, with a ring
  Tick(fx, 0.0, 3000.0, 0.004, 0.5);
  Thump(fx, 0.0, variant == 1 ? 210.0 : 240.0, 70.0, 0.05, 0.045, 0.8);
  fx.Noise(0.0, 0.12, Band::High, Const(2000.0), 0.7, Decay(0.5, 0.025, 0.0005));
  Ping(fx, 0.005, variant == 1 ? 1200.0 : 1480.0, 0.05, 0.22, Wave::Square, 0.25);
}
void Fireball(Fx& fx, int variant) {  // a fireball thrown: a rising fiery whoosh with a few sparks
  const double top[] = {2500.0, 3000.0, 2100.0};
  const int v = variant - 1;
  fx.Noise(0.0, 0.32, Band::Low, Exp(400.0, top[v], 0.12), 1.2, Hump(0.9, 0.32, 0.3));
  fx.Tone(0.0, 0.25, Wave::Sine, Exp(85.0 + 10.0 * v, 150.0, 0.15), Hump(0.5, 0.25, 0.3));
  Crackle(fx, 0.03, 0.25, 60.0, 0.4, true);
}
void ChargeSword(Fx& fx) {  // the charged swing: a long heavy whoosh and a metallic ring
  Whoosh(fx, 0.0, 0.4, 300.0, 5000.0, 1.0, 0.9, 0.35);
  Thump(fx, 0.0, 120.0, 45.0, 0.1, 0.1, 0.5);
  Bell(fx, 0.08, 2400.0, 0.22, 0.18, {1.0, 2.4, 3.8}, {1.0, 0.5, 0.25});
}
void Laser(Fx& fx) {  // the sorcerer's beam: a fizzing falling pulse over a buzz
  fx.Tone(
      0.0, 0.45, Wave::Square,
      [](double t) { return Glide(1800.0, 300.0, t, 0.4) * (1.0 + 0.05 * std::sin(kTwoPi * 40.0 * t)); },
      Gate(0.4, 0.35, 0.005, 0.1, 0.7, 0.1), 0.125);
  fx.Tone(0.0, 0.6, Wave::Saw, Const(110.0), Gate(0.25, 0.45, 0.01, 0.1, 0.8, 0.15));
  fx.Noise(0.0, 0.6, Band::Band, Const(3000.0), 1.0, Gate(0.2, 0.45, 0.01, 0.1, 0.6, 0.15));
}
void MidairLaunch(Fx& fx) {  // knocked into the air: an upward whoop
  fx.Tone(0.0, 0.22, Wave::Triangle, Exp(200.0, 900.0, 0.18), Hump(0.6, 0.22, 0.3));
  Whoosh(fx, 0.0, 0.25, 500.0, 3000.0, 1.5, 0.5, 0.3);
}
void Explosion(Fx& fx) {  // a blast: a crack, a sub thump and low noise that closes as it dies
  Tick(fx, 0.0, 2000.0, 0.012, 0.7);
  Burst(fx, 0.0, 1.3, 3000.0, 150.0, 0.28, 1.0, 0.002);
  Thump(fx, 0.0, 75.0, 30.0, 0.25, 0.28, 0.8);
  Burst(fx, 0.1, 1.1, 400.0, 100.0, 0.45, 0.4, 0.05);
}
void Bomb(Fx& fx) {  // a bomb: shorter and punchier than the blast above
  Tick(fx, 0.0, 2500.0, 0.008, 0.8);
  Burst(fx, 0.0, 0.8, 4000.0, 200.0, 0.15, 1.0, 0.001);
  Thump(fx, 0.0, 95.0, 35.0, 0.12, 0.15, 0.9);
}
void Reflect(Fx& fx) {  // a reflected attack: a shield clang with a ricochet
  Tick(fx, 0.0, 3000.0, 0.005, 0.6);
  MetalBell(fx, 0.0, 700.0, 0.35, 0.5);
  fx.Tone(0.02, 0.3, Wave::Sine, Exp(2400.0, 700.0, 0.25), Decay(0.25, 0.08));
}

// The hero.

void Run(Fx& fx) {  // the dash boost: a whoosh and a quick run of blips
  Whoosh(fx, 0.0, 0.35, 400.0, 2500.0, 1.2, 0.6, 0.3);
  Arpeggio(fx, 0.02, 0.04, {72, 79, 84}, 0.03, 0.4, Wave::Square, 0.125, 0.07);
}
void SpeedUp(Fx& fx) {  // the speed boost: a trilling rise
  fx.Tone(
      0.0, 0.32, Wave::Square, Exp(400.0, 1600.0, 0.28),
      [](double t) {
        return 0.45 * Gate(1.0, 0.26, 0.005, 0.05, 0.8, 0.06)(t) *
               (0.65 + 0.35 * std::sin(kTwoPi * 30.0 * t));
      },
      0.25);
  Ping(fx, 0.28, Hz(96), 0.08, 0.35, Wave::Square, 0.25);
}
void PowerUp(Fx& fx) {  // the power boost: a climbing arpeggio held on the top chord
  Arpeggio(fx, 0.0, 0.045, {60, 64, 67, 72, 76, 79}, 0.05, 0.4, Wave::Square, 0.5);
  for (int m : {84, 88, 91}) {
    fx.Tone(0.27, 0.55, Wave::Square, Vibrato(Hz(m), 6.0, 0.15, 0.1), Gate(0.16, 0.35, 0.005, 0.05, 0.8, 0.2),
            0.25);
  }
}
void Protect(Fx& fx) {  // the shield: a shimmering chord swell
  for (int m : {76, 80, 83}) {
    fx.Tone(0.0, 0.75, Wave::Triangle, Const(Hz(m) * 1.002), [](double t) {
      return 0.25 * Gate(1.0, 0.45, 0.1, 0.1, 0.8, 0.3)(t) * (0.7 + 0.3 * std::sin(kTwoPi * 12.0 * t));
    });
  }
  GlassBell(fx, 0.0, 2500.0, 0.15, 0.3);
}
void OffProtect(Fx& fx) {  // a boost runs out: two falling warning beeps
  fx.Tone(0.0, 0.1, Wave::Square, Const(Hz(83)), Gate(0.45, 0.08, 0.003, 0.01, 0.9, 0.015), 0.5);
  fx.Tone(0.14, 0.12, Wave::Square, Const(Hz(76)), Gate(0.45, 0.09, 0.003, 0.01, 0.9, 0.02), 0.5);
}
void UsePotion(Fx& fx) {  // drinking: gulping bubbles then a healing chime
  for (int i = 0; i < 4; ++i) Bubble(fx, i * 0.05, fx.rng.Range(300.0, 600.0), 0.07, 0.45);
  Arpeggio(fx, 0.2, 0.07, {84, 88, 91}, 0.08, 0.3, Wave::Triangle, 0.5, 0.25);
  GlassBell(fx, 0.34, Hz(96), 0.2, 0.15);
}
void RecoverAll(Fx& fx) {  // full recovery: a two-octave rise with bells and a shimmer
  Arpeggio(fx, 0.0, 0.06, {67, 72, 76, 79, 84, 88, 91, 96}, 0.07, 0.3, Wave::Square, 0.25, 0.35);
  for (int m : {72, 79, 84})
    fx.Tone(0.0, 1.2, Wave::Triangle, Const(Hz(m)), Gate(0.12, 0.7, 0.2, 0.2, 0.8, 0.4));
  Sparkles(fx, 0.3, 0.8, 10, 0.15);
}
void HeroDeath(Fx& fx) {  // the hero falls: a sliding fall of notes into a long low one
  const int notes[] = {67, 66, 65, 64, 63};
  for (int i = 0; i < 5; ++i) {
    fx.Tone(i * 0.11, 0.12, Wave::Square, Const(Hz(notes[i])), Gate(0.4, 0.09, 0.004, 0.02, 0.8, 0.02), 0.25);
  }
  fx.Tone(
      0.55, 0.85, Wave::Square,
      [](double t) {
        return Glide(Hz(62), Hz(50), t, 0.8) * std::pow(2.0, 0.3 * std::sin(kTwoPi * 6.0 * t) / 12.0);
      },
      Gate(0.4, 0.5, 0.01, 0.1, 0.7, 0.3), 0.25);
  Thump(fx, 0.5, 120.0, 40.0, 0.1, 0.12, 0.6);
}
void Revive(Fx& fx) {  // back to life: a rising glissando blooming into a bright chord
  fx.Tone(0.0, 0.9, Wave::Sine, Exp(200.0, 1600.0, 0.8), Hump(0.4, 0.9, 0.8));
  fx.Tone(0.0, 0.9, Wave::Triangle, Exp(300.0, 2400.0, 0.8), Hump(0.2, 0.9, 0.8));
  Sparkles(fx, 0.3, 0.6, 8, 0.15);
  for (int m : {72, 76, 79, 84}) Ping(fx, 0.8, Hz(m), 0.25, 0.18, Wave::Square, 0.25);
}

// Monsters and bosses.

void MonsterDeath(Fx& fx) {  // a monster vanishes: a poof of noise and a falling blip
  fx.Noise(0.0, 0.4, Band::Band, Exp(1500.0, 400.0, 0.3), 1.0, Decay(0.8, 0.11, 0.004));
  fx.Tone(0.0, 0.18, Wave::Square, Exp(600.0, 150.0, 0.15), Gate(0.3, 0.14, 0.003, 0.02, 0.8, 0.03), 0.125);
}
void BossDeath(Fx& fx) {  // a boss falls: two blasts and a dying roar
  Tick(fx, 0.0, 2000.0, 0.012, 0.6);
  Burst(fx, 0.0, 1.6, 3500.0, 120.0, 0.4, 0.9, 0.002);
  Thump(fx, 0.0, 70.0, 28.0, 0.3, 0.35, 0.8);
  fx.Noise(0.0, 1.4, Band::Low, Exp(1200.0, 200.0, 1.4), 0.7, Hump(0.25, 1.4, 0.2));
  fx.Tone(
      0.05, 1.4, Wave::Saw,
      [](double t) { return Glide(220.0, 55.0, t, 1.3) * (1.0 + 0.03 * std::sin(kTwoPi * 7.0 * t)); },
      Hump(0.3, 1.4, 0.2));
  Burst(fx, 0.45, 1.4, 2500.0, 100.0, 0.4, 0.7, 0.002);
  Thump(fx, 0.45, 60.0, 25.0, 0.3, 0.35, 0.6);
}
void BossAppear(Fx& fx) {  // a boss arrives: a rumbling swell, a dissonant low stab and a gong
  fx.Noise(0.0, 2.0, Band::Low, Const(220.0), 0.8, Gate(0.9, 1.2, 0.6, 0.2, 0.8, 0.7));
  for (double f : {65.4, 92.5, 130.8, 185.0}) {  // C2, F#2, C3, F#3: a tritone stack
    fx.Tone(0.0, 1.8, Wave::Saw, Const(f * (f < 100.0 ? 1.0 : 1.004)), Gate(0.18, 1.0, 0.25, 0.3, 0.7, 0.6));
  }
  Bell(fx, 0.0, 110.0, 0.7, 0.45, {1.0, 1.48, 2.0, 2.6, 3.4, 4.3}, {1.0, 0.6, 0.5, 0.35, 0.25, 0.15});
  Thump(fx, 0.0, 90.0, 40.0, 0.2, 0.3, 0.6);
}
void AngelAppear(Fx& fx) {  // the angel comes: a harp run up two octaves and a shimmer
  const int scale[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96};
  for (int i = 0; i < 11; ++i) Ping(fx, i * 0.035, Hz(scale[i]), 0.18, 0.22, Wave::Triangle);
  Sparkles(fx, 0.3, 0.7, 10, 0.15);
  GlassBell(fx, 0.38, Hz(96), 0.3, 0.2);
}
void TouchAngel(Fx& fx) {  // touching the angel: a bright vibrato chime
  fx.Tone(0.0, 0.5, Wave::Sine, Vibrato(Hz(88), 7.0, 0.2), Decay(0.4, 0.15));
  fx.Tone(0.04, 0.5, Wave::Sine, Vibrato(Hz(95), 7.0, 0.2), Decay(0.35, 0.15));
  GlassBell(fx, 0.0, Hz(100), 0.12, 0.2);
}
void StageClear(Fx& fx) {  // a stage cleared: a short fanfare with bass and a drum roll
  const double s = 0.1;    // one sixteenth at 150 beats per minute
  struct N {
    double at, len;
    int midi;
  };
  const N lead[] = {{0, 2, 72}, {2, 2, 76}, {4, 2, 79}, {6, 4, 84}, {10, 2, 81}, {12, 2, 83}, {14, 10, 84}};
  for (const N& n : lead) {
    fx.Tone(n.at * s, n.len * s + 0.25, Wave::Square, Vibrato(Hz(n.midi), 6.0, 0.15, 0.25),
            Gate(0.35, n.len * s - 0.02, 0.005, 0.08, 0.75, 0.12), 0.25);
    fx.Tone(n.at * s, n.len * s + 0.25, Wave::Square, Const(Hz(n.midi - 5)),
            Gate(0.15, n.len * s - 0.02, 0.005, 0.08, 0.7, 0.12), 0.5);
  }
  const N bass[] = {{0, 6, 48}, {6, 4, 43}, {10, 4, 41}, {14, 10, 48}};
  for (const N& n : bass) {
    fx.Tone(n.at * s, n.len * s + 0.1, Wave::Triangle, Const(Hz(n.midi)),
            Gate(0.5, n.len * s - 0.02, 0.005, 0.05, 0.9, 0.08));
  }
  for (int i = 0; i < 6; ++i) {
    fx.Noise(0.8 + i * 0.05, 0.08, Band::Band, Const(1800.0), 0.8, Decay(0.2 + 0.05 * i, 0.03, 0.001));
  }
  Burst(fx, 1.4, 1.2, 8000.0, 3000.0, 0.35, 0.25, 0.001);  // the closing cymbal
  Thump(fx, 1.4, 110.0, 45.0, 0.08, 0.12, 0.6);
  for (int m : {72, 76, 79})
    fx.Tone(1.4, 1.2, Wave::Triangle, Const(Hz(m)), Gate(0.15, 0.8, 0.01, 0.2, 0.7, 0.35));
}

// ---- loops ----

// The charged attack's hum: a 1 s loop. Every frequency is a whole number of hertz, so every oscillator
// completes whole cycles; the shimmer restarts four times a loop at zero level.
Signal ChargeLoop(std::string_view name) {
  const int rate = kEffectRate;
  const std::size_t n = static_cast<std::size_t>(rate);
  Signal s(n, 0.0);
  Rng rng = Rng::FromName(name);
  const double dtRate = 1.0 / rate;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) * dtRate;
    const double trem = 0.75 + 0.25 * std::sin(kTwoPi * 8.0 * t);
    auto ph = [&](double f) { return std::fmod(f * t, 1.0); };
    double v = 0.35 * Saw(ph(110.0), 110.0 * dtRate) + 0.3 * Saw(ph(111.0), 111.0 * dtRate);
    v += 0.2 * Square(ph(165.0), 165.0 * dtRate, 0.25);
    v *= trem;
    const double u = std::fmod(t * 4.0, 1.0);  // a rising shimmer, four per second
    const double seg = std::floor(t * 4.0);
    const double f0 = 880.0;
    // Phase of a sweep f0 * 2^u over a quarter second, integrated in closed form.
    const double sweepPhase = f0 * 0.25 * (std::pow(2.0, u) - 1.0) / std::log(2.0) + seg * 0.37;
    const double hump = std::sin(kPi * u);
    v += 0.25 * hump * hump * Triangle(std::fmod(sweepPhase, 1.0));
    s[i] = v;
  }
  OnePole lp;
  FilterCircular(s, [&](double x) { return lp.LowPass(x, 2500.0, rate); });
  // Faint electric ticks, wrapped around the loop.
  for (int k = 0; k < 14; ++k) {
    Signal grain(static_cast<std::size_t>(rate * 0.006));
    Svf f;
    const double c = rng.Range(2500.0, 6000.0);
    const double g = rng.Range(0.05, 0.15);
    for (std::size_t j = 0; j < grain.size(); ++j) {
      grain[j] = g * Pluck(static_cast<double>(j) / rate, 0.0003, 0.0015) *
                 f.Process(rng.Bipolar(), c, 1.5, rate).band;
    }
    AddWrapped(s, static_cast<std::size_t>(rng.Uniform() * static_cast<double>(n)), grain);
  }
  LevelLoop(s, -15.0);
  return s;
}

// Rain: an 8 s loop of filtered noise, a fine hiss and scattered drops, breathing with a slow gust whose
// cycles fit the loop exactly.
Signal RainLoop(std::string_view name) {
  const int rate = kEffectRate;
  const std::size_t n = static_cast<std::size_t>(rate) * 8;
  Rng rng = Rng::FromName(name);
  Signal body(n), hiss(n);
  for (std::size_t i = 0; i < n; ++i) {
    body[i] = rng.Bipolar();
    hiss[i] = rng.Bipolar();
  }
  Svf lp;
  OnePole hp;
  FilterCircular(body,
                 [&](double x) { return hp.HighPass(lp.Process(x, 2600.0, 0.6, rate).low, 350.0, rate); });
  OnePole hp2;
  FilterCircular(hiss, [&](double x) { return hp2.HighPass(x, 6000.0, rate); });
  Signal s(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double gust =
        1.0 + 0.18 * std::sin(kTwoPi * t / 8.0) + 0.08 * std::sin(kTwoPi * 3.0 * t / 8.0 + 1.0);
    s[i] = gust * (0.8 * body[i] + 0.2 * hiss[i]);
  }
  const int drops = 70 * 8;
  for (int k = 0; k < drops; ++k) {
    const double len = rng.Range(0.002, 0.008);
    Signal grain(static_cast<std::size_t>(len * 4.0 * rate));
    Svf f;
    const double c = rng.Range(1500.0, 6000.0);
    const double g = rng.Range(0.1, 0.5);
    for (std::size_t j = 0; j < grain.size(); ++j) {
      grain[j] =
          g * Pluck(static_cast<double>(j) / rate, 0.0005, len) * f.Process(rng.Bipolar(), c, 2.0, rate).band;
    }
    AddWrapped(s, static_cast<std::size_t>(rng.Uniform() * static_cast<double>(n)), grain);
  }
  const int plinks = 3 * 8;  // heavier drops from the eaves
  for (int k = 0; k < plinks; ++k) {
    const double f0 = rng.Range(1200.0, 2400.0);
    const double g = rng.Range(0.05, 0.15);
    Signal grain(static_cast<std::size_t>(0.03 * rate));
    double phase = 0.0;
    for (std::size_t j = 0; j < grain.size(); ++j) {
      const double t = static_cast<double>(j) / rate;
      grain[j] = g * Pluck(t, 0.001, 0.008) * Sine(phase);
      phase = std::fmod(phase + f0 * (1.0 + 8.0 * t) / rate, 1.0);
    }
    AddWrapped(s, static_cast<std::size_t>(rng.Uniform() * static_cast<double>(n)), grain);
  }
  LevelLoop(s, -20.0);
  return s;
}

const std::vector<Def>& Defs() {
  static const std::vector<Def> defs = [] {
    std::vector<Def> d = {
        {"sfx_se_ui_main_menu_select_01", 0.4, MenuSelect, {}},
        {"sfx_se_ui_menu_01", 0.25, MenuBack, {-2.0}},
        {"sfx_se_ui_menu_02", 0.15, MenuMove, {-3.0}},
        {"sfx_se_ui_menu_03", 0.35, MenuOpen, {-1.0}},
        {"sfx_se_ui_shop_tab_touch_01", 0.1, TabTouch, {-3.0}},
        {"sfx_se_ui_shop_item_select_01", 0.3, ItemSelect, {-2.0}},
        {"sfx_se_ui_spend_money_01", 0.7, SpendMoney, {}},
        {"sfx_se_ui_clickup_01", 0.6, ClickUp, {}},
        {"sfx_se_ui_addoption_01", 1.1, AddOption, {}},
        {"sfx_se_get_gold_01", 0.6, Gold, {}},
        {"sfx_se_get_crystal_01", 1.0, Crystal, {}},
        {"sfx_se_get_chest_key_01", 0.6, ChestKey, {}},
        {"sfx_se_get_potion_01", 0.45, Potion, {}},
        {"sfx_se_get_special_01", 0.8, Special, {}},
        {"sfx_se_get_food_01", 0.45, Food, {}},
        {"sfx_se_treasure_chest_01", 1.3, TreasureChest, {}},
        {"sfx_se_pot_break_01", 0.5, PotBreak, {}},
        {"sfx_se_get_artifact_01", 1.3, Artifact, {}},
        {"sfx_se_get_artifact_event_01", 2.6, ArtifactEvent, {}},
    };
    for (int v = 1; v <= 3; ++v) {
      d.push_back({"sfx_se_normal_hit_0" + std::to_string(v), 0.4, [v](Fx& fx) { NormalHit(fx, v); }, {}});
    }
    for (int v = 1; v <= 3; ++v) {
      d.push_back({"sfx_se_sword_0" + std::to_string(v), 0.3, [v](Fx& fx) { Sword(fx, v); }, {}});
    }
    for (int v = 1; v <= 2; ++v) {
      d.push_back({"sfx_se_skill_effect_0" + std::to_string(v), 1.6, [v](Fx& fx) { Lightning(fx, v); }, {}});
    }
    for (int v = 1; v <= 2; ++v) {
      d.push_back(
          {"sfx_se_midair_hit_effect_0" + std::to_string(v), 0.35, [v](Fx& fx) { MidairHit(fx, v); }, {}});
    }
    for (int v = 1; v <= 3; ++v) {
      d.push_back({"sfx_se_fireball_0" + std::to_string(v), 0.4, [v](Fx& fx) { Fireball(fx, v); }, {}});
    }
    const std::vector<Def> rest = {
        {"sfx_se_charge_sword", 0.8, ChargeSword, {}},
        {"sfx_se_laser", 0.8, Laser, {}},
        {"sfx_se_midair_effect_01", 0.35, MidairLaunch, {}},
        {"sfx_se_explosion_01", 1.6, Explosion, {1.0}},
        // Played at volume 2: half the level and half the ceiling, so it lands as loud as the rest and the
        // doubled signal still does not clip.
        {"sfx_se_reverse_attack", 1.0, Reflect, {-6.0, kCeiling * 0.5}},
        {"sfx_se_run", 0.5, Run, {}},
        {"sfx_se_speedup", 0.6, SpeedUp, {}},
        {"sfx_se_powerup", 1.0, PowerUp, {}},
        {"sfx_se_protect_01", 1.0, Protect, {}},
        {"sfx_se_offprotect_01", 0.35, OffProtect, {-1.0}},
        {"sfx_se_use_potion_01", 0.9, UsePotion, {}},
        {"sfx_se_recover_all", 1.6, RecoverAll, {}},
        {"sfx_se_pc_dead_effect_01", 1.8, HeroDeath, {}},
        {"sfx_se_revive", 1.8, Revive, {}},
        {"sfx_se_monster_dead_effect_01", 0.5, MonsterDeath, {}},
        {"sfx_se_boss_dead_effect_01", 2.6, BossDeath, {1.0}},
        {"sfx_se_boss_appearance_effect_01", 2.6, BossAppear, {1.0}},
        {"sfx_se_bomb_explosion", 1.0, Bomb, {}},
        {"sfx_se_angel_appear", 1.4, AngelAppear, {}},
        {"sfx_se_touch_angel_01", 0.7, TouchAngel, {}},
        {"sfx_se_stage_clear_01", 3.2, StageClear, {}},
    };
    d.insert(d.end(), rest.begin(), rest.end());
    return d;
  }();
  return defs;
}

constexpr const char* kChargeLoop = "sfx_se_charge_ready";
constexpr const char* kRainLoop = "sfx_se_ambient_rain";

}  // namespace

const std::vector<EffectInfo>& Effects() {
  static const std::vector<EffectInfo> list = [] {
    std::vector<EffectInfo> l;
    for (const Def& d : Defs()) l.push_back({d.name, false});
    l.push_back({kChargeLoop, true});
    l.push_back({kRainLoop, true});
    return l;
  }();
  return list;
}

bool RenderEffect(std::string_view name, Clip& out) {
  if (name == kChargeLoop) {
    out = MakeMono(std::string(name), kEffectRate, ChargeLoop(name), true);
    return true;
  }
  if (name == kRainLoop) {
    out = MakeMono(std::string(name), kEffectRate, RainLoop(name), true);
    return true;
  }
  for (const Def& d : Defs()) {
    if (d.name != name) continue;
    Fx fx(d.name, d.seconds);
    d.recipe(fx);
    LevelEffect(fx.s, fx.rate, d.finish);
    out = MakeMono(d.name, fx.rate, fx.s, false);
    return true;
  }
  return false;
}

}  // namespace pellmoor::soundgen
