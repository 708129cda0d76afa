/*
 * Composes a song from a SongSpec and renders it to stereo samples. Layout expands the form into
 * bars, ComposeMelody writes one tune for section A and one for B, and Compose adds bass,
 * arpeggio, pad and drums, giving a Score timed in sixteenths. RenderSong turns that score into
 * samples, runs the echo over the whole mix, folds the tail back onto the start if asked, and
 * levels the result last. ScoreText prints the lead line from the same Compose step without making
 * sound. Randomness comes from generators seeded with names, so equal specs give equal songs.
 */
#include "soundgen/Sequencer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pellmoor::soundgen {
namespace {

// ---- scales and chords ----

const std::array<int, 7>& Intervals(Mode m) {
  static const std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
  static const std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
  static const std::array<int, 7> kDorian = {0, 2, 3, 5, 7, 9, 10};
  static const std::array<int, 7> kMixolydian = {0, 2, 4, 5, 7, 9, 10};
  static const std::array<int, 7> kLydian = {0, 2, 4, 6, 7, 9, 11};
  static const std::array<int, 7> kPhrygian = {0, 1, 3, 5, 7, 8, 10};
  static const std::array<int, 7> kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
  static const std::array<int, 7> kPhrygianDominant = {0, 1, 4, 5, 7, 8, 10};
  switch (m) {
    case Mode::Major:
      return kMajor;
    case Mode::Minor:
      return kMinor;
    case Mode::Dorian:
      return kDorian;
    case Mode::Mixolydian:
      return kMixolydian;
    case Mode::Lydian:
      return kLydian;
    case Mode::Phrygian:
      return kPhrygian;
    case Mode::HarmonicMinor:
      return kHarmonicMinor;
    case Mode::PhrygianDominant:
      return kPhrygianDominant;
  }
  return kMajor;
}

// Rounds towards minus infinity, where plain division rounds towards zero. Semis needs this below
// the tonic: degree -1 in major is interval 11 in octave -1, so 11 - 12 = -1 semitone.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int Mod7(int d) { return ((d % 7) + 7) % 7; }

// Semitones above the tonic of a scale degree (any integer; 7 is the octave).
int Semis(Mode m, int degree) { return Intervals(m)[Mod7(degree)] + 12 * FloorDiv(degree, 7); }

// Degrees count scale steps, so a triad is the chord's own degree plus 2 and 4, in whatever
// octave. For chord 4 the tones are 4, 6 and 8, and degree 1 also counts because it is 8 an octave
// lower.
bool IsChordTone(int degree, int chord) {
  const int r = Mod7(degree - chord);
  return r == 0 || r == 2 || r == 4;
}

// The lower neighbour is tried first, so ties go down: degree 1 over chord 0 gives 0, not 2. No
// degree is more than one step from a triad tone, so the search ends by k = 1.
int NearestChordTone(int degree, int chord) {
  for (int k = 0; k < 4; ++k) {
    if (IsChordTone(degree - k, chord)) return degree - k;
    if (IsChordTone(degree + k, chord)) return degree + k;
  }
  return degree;
}

// The first chord tone strictly beyond `from` in direction `dir` (+1 up, -1 down).
int NextChordTone(int from, int chord, int dir) {
  // The widest gap in a triad is three degrees, from the fifth up to the next root (4 to 7 over
  // chord 0), so four tries always reach a tone.
  for (int k = 1; k <= 4; ++k) {
    if (IsChordTone(from + dir * k, chord)) return from + dir * k;
  }
  return from + dir;
}

// The chord tone nearest to `degree`, looking first in the direction the line is moving.
int SnapToChord(int degree, int chord, int dir) {
  if (IsChordTone(degree, chord)) return degree;
  // A direction of 0 counts as upward. Over chord 0, degree 1 becomes 2 when the line rises and 0
  // when it falls.
  const int first = dir >= 0 ? 1 : -1;
  for (int k = 1; k <= 3; ++k) {
    if (IsChordTone(degree + first * k, chord)) return degree + first * k;
    if (IsChordTone(degree - first * k, chord)) return degree - first * k;
  }
  return degree;
}

// The tonic moved by octaves into [lo, lo + 11]: each part has its own register whatever the key.
int Register(int root, int lo) {
  // With lo = 40 a root of 62 comes down to 50, and one of 30 goes up to 42.
  int m = root;
  while (m < lo) m += 12;
  while (m > lo + 11) m -= 12;
  return m;
}

// ---- timbres ----

enum class Kind { Pulse, Triangle, Bell, Flute };

// Settings for one voice as RenderNote reads them. When tau is above 0, decay and sustain are
// ignored; a lowpass of 0 means no filter. The release must stay above 0 for plucked voices,
// because RenderNote divides by it.
struct Timbre {
  Kind kind = Kind::Pulse;
  double duty = 0.5;
  double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.06;
  double tau = 0.0;  // > 0: decays like a plucked string instead of holding
  double vibDepth = 0.0, vibRate = 5.5, vibDelay = 0.2;  // semitones, hertz, seconds
  double lowpass = 0.0;
  double gain = 0.3;
  double echo = 0.0;
};

Timbre LeadTimbre(const SongSpec& songSpec) {
  Timbre t;
  t.vibDepth = 0.18;
  t.lowpass = 5500.0;
  t.echo = songSpec.echo;
  switch (songSpec.lead) {
    case LeadVoice::Pulse50:
      t.duty = 0.5;
      t.gain = 0.26;
      break;
    case LeadVoice::Pulse25:
      t.duty = 0.25;
      t.gain = 0.28;
      break;
    case LeadVoice::Pulse12:
      t.duty = 0.125;
      t.gain = 0.32;
      break;
    case LeadVoice::Flute:
      t.kind = Kind::Flute;
      t.attack = 0.03;
      t.sustain = 0.85;
      t.release = 0.12;
      t.vibDepth = 0.25;
      t.vibRate = 5.0;
      t.vibDelay = 0.12;
      t.gain = 0.42;
      break;
    case LeadVoice::Bell:
      t.kind = Kind::Bell;
      t.attack = 0.002;
      t.tau = 0.35;
      t.release = 0.2;
      t.vibDepth = 0.08;
      t.gain = 0.36;
      // The bell adds its own share of echo, so it is heard with some even when the song's echo is
      // 0.
      t.echo = songSpec.echo + 0.1;
      break;
  }
  return t;
}

Timbre HarmonyTimbre(const SongSpec& songSpec) {
  Timbre t = LeadTimbre(songSpec);
  // A pulse harmony takes a different width from the lead, 0.25 against 0.5 and 0.5 against the
  // narrower ones, so the two voices differ in colour as well as in level.
  if (t.kind == Kind::Pulse) t.duty = t.duty == 0.5 ? 0.25 : 0.5;
  t.gain *= 0.5;
  t.vibDepth *= 0.7;
  return t;
}

Timbre BassTimbre() {
  Timbre t;
  t.kind = Kind::Triangle;
  t.attack = 0.004;
  t.decay = 0.06;
  t.sustain = 0.9;
  t.release = 0.03;
  t.gain = 0.42;
  return t;
}

Timbre ArpTimbre(const SongSpec& songSpec, ArpStyle style) {
  Timbre t;
  t.duty = 0.125;
  t.attack = 0.002;
  // The slower the pattern, the longer the ring: Slow and Broken play eighths, while Up and Down
  // play sixteenths and need a shorter pluck.
  t.tau = style == ArpStyle::Slow ? 0.22 : style == ArpStyle::Broken ? 0.12 : 0.07;
  t.release = 0.04;
  t.lowpass = 4500.0;
  t.gain = style == ArpStyle::Slow ? 0.24 : 0.2;
  t.echo = songSpec.echo * 0.7;
  return t;
}

Timbre PadTimbre() {
  Timbre t;
  t.duty = 0.25;
  t.attack = 0.15;
  t.decay = 0.2;
  t.sustain = 0.85;
  t.release = 0.3;
  t.lowpass = 1500.0;
  t.gain = 0.05;
  return t;
}

// ---- the score ----

struct NoteEvent {
  double step;  // in sixteenths from the start of the song
  double len;
  double midi;
  double vel;
  // Points into the Timbres passed to Compose, which must outlive the score. ScoreText also
  // compares this address to pick out the lead notes.
  const Timbre* timbre;
  double pan;
};

// The order matters: kDrumMix is indexed by it, and DrumKit uses d >= kTomHi to give the toms and
// the shaker their length.
enum Drum { kKick, kSnare, kHat, kOpenHat, kTomHi, kTomMid, kTomLo, kCrash, kShaker, kDrumCount };

struct DrumHit {
  double step;
  Drum drum;
  double vel;
};

struct Bar {
  int chord;
  int nextChord;
  char section;  // 'I', 'A' or 'B'
  int index;     // bar within its section
  int length;    // bars in the section
};

// Falls back to progA when the song has no B chords; a B section then keeps its own tune over the
// A chords.
const std::vector<int>& Progression(const SongSpec& songSpec, char section) {
  return section == 'B' && !songSpec.progB.empty() ? songSpec.progB : songSpec.progA;
}

std::vector<Bar> Layout(const SongSpec& songSpec) {
  std::vector<Bar> bars;
  for (char c : songSpec.form) {
    const std::vector<int>& prog = Progression(songSpec, c);
    // An intro takes at most the first four chords of progA. The form "IAB" with eight chords in
    // each progression gives 4 + 8 + 8 = 20 bars.
    const int n = c == 'I' ? std::min<int>(4, static_cast<int>(prog.size())) : static_cast<int>(prog.size());
    for (int i = 0; i < n; ++i) bars.push_back({prog[static_cast<std::size_t>(i)], 0, c, i, n});
  }
  // Filled in once all the bars are known. The last bar's next chord is the first bar's, so the
  // bass leads back into the start when the song loops.
  for (std::size_t i = 0; i < bars.size(); ++i) bars[i].nextChord = bars[(i + 1) % bars.size()].chord;
  return bars;
}

// 16 steps for four beats and 12 for three. Score positions are counted in these steps.
int StepsPerBar(const SongSpec& songSpec) { return songSpec.beats * 4; }

// Melody rhythms: onsets in sixteenths within one bar.
using Rhythm = std::vector<int>;

// Levels 0 to 2 run from sparse to busy, and level 3 holds the phrase endings. Each pattern starts
// at 0, which ComposeMelody relies on to put a chord tone on the downbeat. Beats other than 3 use
// the four-beat table, so its onsets may reach step 14.
const std::vector<Rhythm>& RhythmPool(int beats, int level) {
  static const std::vector<Rhythm> k4[4] = {
      {{0, 8}, {0, 4, 8}, {0, 8, 12}, {0, 6, 8}, {0, 4, 8, 12}},
      {{0, 4, 6, 8, 12},
       {0, 2, 4, 8, 12},
       {0, 4, 8, 10, 12},
       {0, 3, 6, 8, 12},
       {0, 4, 8, 12, 14},
       {0, 6, 8, 10, 12, 14},
       {0, 2, 4, 6, 8, 12}},
      {{0, 2, 4, 6, 8, 10, 12, 14},
       {0, 2, 4, 6, 8, 12, 14},
       {0, 3, 6, 8, 10, 12, 14},
       {0, 2, 4, 8, 10, 12, 14},
       {0, 1, 2, 4, 6, 8, 12}},
      {{0, 4, 8}, {0, 8}, {0, 2, 4, 8}, {0, 6, 8}, {0, 4}},  // phrase endings: the last note is held
  };
  static const std::vector<Rhythm> k3[4] = {
      {{0, 4, 8}, {0, 8}, {0, 6, 8}},
      {{0, 4, 6, 8}, {0, 2, 4, 8}, {0, 4, 8, 10}, {0, 3, 4, 8}},
      {{0, 2, 4, 6, 8, 10}, {0, 2, 4, 8, 10}, {0, 1, 2, 4, 8}},
      {{0, 4}, {0}, {0, 2, 4}, {0, 6}},
  };
  return beats == 3 ? k3[level] : k4[level];
}

// Bar roles inside a section: motif, its answer, the motif again, a half close; then the motif, the answer,
// a variation and the full close. Repeating motifs is what makes a generated line sound like a tune.
enum Role { kMotif, kAnswer, kHalfClose, kVariation, kClose, kRoleCount };

// The order of the tests decides overlaps: in a four-bar section bar 3 is the full close, not a
// half close. Eight bars give motif, answer, motif, half close, motif, answer, variation, close.
Role RoleOf(int index, int length) {
  if (index == length - 1) return kClose;
  if (index % 4 == 3) return kHalfClose;
  if (index == length - 2 && length >= 8) return kVariation;
  return index % 2 == 0 ? kMotif : kAnswer;
}

struct MelodyNote {
  double step;  // within the section
  double len;
  int degree;
};

// Works in two passes. The first draws one rhythm and one contour per role; the second walks the
// chords and bends the contour of each bar's role to fit. Bars with the same role therefore share
// their rhythm while their pitches follow the harmony.
std::vector<MelodyNote> ComposeMelody(const SongSpec& songSpec, const std::vector<int>& prog, char section) {
  const std::string& seedName = songSpec.tuneSeed.empty() ? songSpec.name : songSpec.tuneSeed;
  // Songs with the same tuneSeed share one random stream per section. Adding, removing or
  // reordering a draw below changes every later choice, and so the tune of existing songs.
  Rng rng(HashName(seedName + ":" + section));
  const int steps = StepsPerBar(songSpec);

  Rhythm rhythms[kRoleCount];
  std::vector<int> contours[kRoleCount];
  for (int r = 0; r < kRoleCount; ++r) {
    int level;
    if (r == kHalfClose || r == kClose) {
      level = 3;
    } else {
      // With density 0.5 the jitter gives 0.3 to 0.7, so level 0 or 1; a variation gets 0.55 to
      // 0.95, so level 1 or 2.
      const double d = songSpec.density + (r == kVariation ? 0.25 : 0.0) + rng.Range(-0.2, 0.2);
      level = d < 0.35 ? 0 : d < 0.75 ? 1 : 2;
    }
    const std::vector<Rhythm>& pool = RhythmPool(songSpec.beats, level);
    rhythms[r] = pool[static_cast<std::size_t>(rng.Int(0, static_cast<int>(pool.size()) - 1))];
    int dir = rng.Chance(0.5) ? 1 : -1;
    contours[r].push_back(0);
    for (std::size_t j = 1; j < rhythms[r].size(); ++j) {
      const double u = rng.Uniform();
      // Of the moves, 60% are one degree, 25% two, 8% three and 7% repeat the note.
      const int size = u < 0.6 ? 1 : u < 0.85 ? 2 : u < 0.93 ? 3 : 0;
      contours[r].push_back(size * dir);
      // Leaps turn back; runs turn now and then.
      if (size >= 3 || rng.Chance(0.3)) dir = -dir;
    }
  }

  // The centre the line is drawn back to, as a scale degree. Section B sits two degrees higher
  // than A, which lifts it above the first tune.
  const int anchor = section == 'B' ? 4 : 2;
  const int lo = -3;
  const int hi = 9;
  std::vector<MelodyNote> notes;
  int prev = anchor;
  const int length = static_cast<int>(prog.size());
  for (int b = 0; b < length; ++b) {
    const int chord = prog[static_cast<std::size_t>(b)];
    const Role role = RoleOf(b, length);
    const Rhythm& rhythm = rhythms[role];
    const std::vector<int>& contour = contours[role];
    // Each bar starts from the last note of the bar before, pulled a third of the way to the
    // anchor: from 9 with anchor 2, (2 - 9) / 3 is -2, so the search starts at 7. Integer division
    // leaves gaps under three degrees alone.
    int cur = SnapToChord(prev + (anchor - prev) / 3, chord, anchor - prev);
    for (std::size_t j = 0; j < rhythm.size(); ++j) {
      const int at = rhythm[j];
      const int step = j > 0 ? contour[j] : 0;
      const int dir = step > 0 ? 1 : step < 0 ? -1 : 0;
      int cand = cur + step;
      // Strong beats sit on the chord; a step that the chord would swallow moves on to the next chord tone.
      const bool strong = at == 0 || (songSpec.beats == 4 && at == 8);
      // Example over chord 0: from 4 a step of +1 gives 5, which snaps back to 4 because 6 is no
      // chord tone. The line would stand still, so it goes on to 7. The first note needs none of
      // this, having been snapped above.
      if (strong && j > 0) {
        cand = SnapToChord(cand, chord, dir);
        if (cand == cur && dir != 0) cand = NextChordTone(cur, chord, dir);
      }
      // At either limit the line turns back from the current note instead of being clamped, so it
      // does not stick to the edge; on a strong beat it still lands on a chord tone.
      if (cand > hi) cand = strong ? NextChordTone(cur, chord, -1) : cur - 1;
      if (cand < lo) cand = strong ? NextChordTone(cur, chord, 1) : cur + 1;
      cur = cand;
      const bool last = j + 1 == rhythm.size();
      if (last && role == kClose) {
        // End on the chord's root, or on the tonic when the chord allows it.
        int target = NearestChordTone(cur, chord);
        // Seven neighbouring degrees hold exactly one octave of the chord's root, so the closing
        // note moves by at most three. This comes after the range check, so a close may lie
        // outside lo and hi.
        for (int k = -3; k <= 3; ++k) {
          if (Mod7(cur + k - chord) == 0) target = cur + k;
        }
        cur = target;
      } else if (last && role == kHalfClose) {
        cur = NearestChordTone(cur, chord);
      }
      const int next = last ? steps : rhythm[j + 1];
      const double gap = next - at;
      const bool held = last && (role == kClose || role == kHalfClose);
      // A closing note from step 8 of a 16-step bar lasts 8 - 0.4 = 7.6 steps, leaving a short
      // breath before the next phrase. Other notes scale with articulation but never fall below
      // 0.8 of a step.
      const double len = held ? gap - 0.4 : std::max(0.8, gap * songSpec.articulation);
      notes.push_back({static_cast<double>(b * steps + at), len, cur});
    }
    prev = cur;
  }
  return notes;
}

struct Score {
  std::vector<NoteEvent> notes;
  std::vector<DrumHit> drums;
};

struct Timbres {
  Timbre lead, harmony, bass, arp, pad;
};

void AddBass(const SongSpec& songSpec, const Bar& bar, double at, const Timbres& tb, Score& score) {
  const int steps = StepsPerBar(songSpec);
  const int base = Register(songSpec.root, 40);
  // Chords on degrees 5 and 6 drop an octave to keep the bass low: in minor, degree 5 sits 4
  // semitones below base rather than 8 above.
  auto root = [&](int chord) { return base + Semis(songSpec.mode, chord) - (chord >= 5 ? 12 : 0); };
  const double r = root(bar.chord);
  // Taken from the scale, so it is not always seven semitones: over degree 6 in major it is 17 -
  // 11 = 6.
  const double fifth = r + (Semis(songSpec.mode, bar.chord + 4) - Semis(songSpec.mode, bar.chord));
  // The approach note lies a semitone short of this root, on the side the bass comes from: from 48
  // to 53 it is 52, and from 48 to 45 it is 46. It may therefore fall outside the scale.
  const double next = root(bar.nextChord);
  // A passing note a step from the next chord's root, when the chord changes.
  const double approach = bar.nextChord == bar.chord || next == r ? fifth : next + (next > r ? -1.0 : 1.0);
  auto note = [&](double s, double len, double midi, double vel = 1.0) {
    score.notes.push_back({at + s, len, midi, vel, &tb.bass, 0.0});
  };
  switch (songSpec.bass) {
    case BassStyle::Eighths:
      for (int s = 0; s < steps; s += 2) note(s, 1.7, s == steps - 2 ? approach : r, s % 4 == 0 ? 1.0 : 0.8);
      break;
    case BassStyle::Octaves:
      for (int s = 0; s < steps; s += 2) note(s, 1.5, (s / 2) % 2 == 0 ? r : r + 12, s % 4 == 0 ? 1.0 : 0.75);
      break;
    case BassStyle::Quarters:
      for (int s = 0; s < steps; s += 4) {
        const bool lastBeat = s == steps - 4;
        note(s, 3.5, lastBeat ? approach : (s / 4) % 2 == 0 ? r : fifth);
      }
      break;
    case BassStyle::Halves:
      if (songSpec.beats == 3) {
        note(0, 7.5, r);
        note(8, 3.5, fifth, 0.8);
      } else {
        note(0, 7.5, r);
        note(8, 7.5, fifth, 0.85);
      }
      break;
    case BassStyle::Waltz:
      note(0, 3.5, r);
      for (int s = 4; s < steps; s += 4) note(s, 2.5, fifth, 0.6);
      break;
    case BassStyle::Gallop:
      for (int s = 0; s < steps; s += 4) {
        const double m = s == steps - 4 ? approach : r;
        note(s, 1.6, m);
        note(s + 2, 0.8, m, 0.7);
        note(s + 3, 0.8, m, 0.75);
      }
      break;
    case BassStyle::Pedal:
      // Holds the tonic whatever the chord, so the harmony moves over a fixed bass.
      note(0, steps - 0.5, base);
      break;
  }
}

void AddArp(const SongSpec& songSpec, ArpStyle style, const Bar& bar, double at, const Timbres& tb,
            Score& score) {
  // The style is a parameter of its own because Compose may give the intro a pattern that
  // songSpec.arp does not name.
  if (style == ArpStyle::None) return;
  const int steps = StepsPerBar(songSpec);
  const int base = Register(songSpec.root, 60);
  const int c = bar.chord;
  // Root, third, fifth and the root an octave up, in rising order; the patterns below index into
  // this.
  const double tones[4] = {static_cast<double>(base + Semis(songSpec.mode, c)),
                           static_cast<double>(base + Semis(songSpec.mode, c + 2)),
                           static_cast<double>(base + Semis(songSpec.mode, c + 4)),
                           static_cast<double>(base + Semis(songSpec.mode, c + 7))};
  auto note = [&](double s, double len, double midi, double vel) {
    score.notes.push_back({at + s, len, midi, vel, &tb.arp, 0.4});
  };
  switch (style) {
    case ArpStyle::Up:
      for (int s = 0; s < steps; ++s) note(s, 0.8, tones[s % 4], s % 4 == 0 ? 1.0 : 0.7);
      break;
    case ArpStyle::Down:
      for (int s = 0; s < steps; ++s) note(s, 0.8, tones[3 - s % 4], s % 4 == 0 ? 1.0 : 0.7);
      break;
    case ArpStyle::Broken: {
      const int order[4] = {0, 2, 1, 2};
      for (int s = 0; s < steps; s += 2) note(s, 1.6, tones[order[(s / 2) % 4]], s % 4 == 0 ? 1.0 : 0.75);
      break;
    }
    case ArpStyle::Slow: {
      // Six eighths up and down fill a three-beat bar exactly. A four-beat bar has eight, so it
      // plays the first two again and starts afresh at the next bar line.
      const int order[6] = {0, 1, 2, 3, 2, 1};
      for (int s = 0; s < steps; s += 2) note(s, 1.8, tones[order[(s / 2) % 6]], s % 4 == 0 ? 0.9 : 0.7);
      break;
    }
    case ArpStyle::None:
      break;
  }
}

void AddPad(const SongSpec& songSpec, const Bar& bar, double at, const Timbres& tb, Score& score) {
  const int steps = StepsPerBar(songSpec);
  const int base = Register(songSpec.root, 52);
  for (int k = 0; k < 3; ++k) {
    double m = base + Semis(songSpec.mode, bar.chord + 2 * k);
    // Keeps the three voices close together. Chord 5 in major stacks 9, 12 and 16 semitones above
    // base; 16 is over the limit and becomes 4, which inverts the chord.
    if (m > base + 14) m -= 12;
    // Two slightly detuned voices, one each side, for width.
    score.notes.push_back({at, steps - 0.3, m - 0.05, 1.0, &tb.pad, -0.6});
    score.notes.push_back({at, steps - 0.3, m + 0.05, 1.0, &tb.pad, 0.6});
  }
}

// Hits are collected in steps of this bar, then thinned for the intro, changed for a fill, given a
// crash, and finally shifted to song time. The fill and crash come after the intro's thinning, so
// they survive it.
void AddDrums(const SongSpec& songSpec, const Bar& bar, int barNumber, double at, Score& score) {
  const int steps = StepsPerBar(songSpec);
  const bool intro = bar.section == 'I';
  // The last bar of a section gets a fill, as does the fourth bar of a section of eight bars or
  // more, which is where the melody makes its half close.
  const bool fill = bar.index == bar.length - 1 || (bar.length >= 8 && bar.index == 3 && !intro);
  const bool sectionStart = bar.index == 0;
  std::vector<DrumHit> hits;
  // Steps past the bar line are dropped, so a pattern cannot spill into the next bar.
  auto hit = [&](int s, Drum d, double vel) {
    if (s < steps) hits.push_back({static_cast<double>(s), d, vel});
  };
  auto hats = [&](int every, Drum d, double strong, double weak) {
    for (int s = 0; s < steps; s += every) hit(s, d, s % 4 == 0 ? strong : weak);
  };
  const bool three = songSpec.beats == 3;
  switch (songSpec.drums) {
    case DrumStyle::None:
      break;
    case DrumStyle::Soft:
      hit(0, kKick, 0.6);
      if (!three) hit(8, kKick, 0.5);
      hats(4, kShaker, 0.45, 0.45);
      break;
    case DrumStyle::Rock:
      hit(0, kKick, 1.0);
      if (three) {
        hit(4, kSnare, 0.8);
        hit(8, kSnare, 0.6);
      } else {
        hit(8, kKick, 0.9);
        // Counts bars across the whole song from 0, so the extra kick falls on the second bar, the
        // fourth and so on.
        if (barNumber % 2 == 1) hit(10, kKick, 0.7);
        hit(4, kSnare, 0.9);
        hit(12, kSnare, 0.9);
      }
      hats(2, kHat, 0.6, 0.4);
      break;
    case DrumStyle::Drive:
      for (int s = 0; s < steps; s += 4) hit(s, kKick, 1.0);
      hit(4, kSnare, 0.9);
      if (!three) hit(12, kSnare, 0.9);
      for (int s = 0; s < steps; ++s) hit(s, s == steps - 2 ? kOpenHat : kHat, s % 2 == 0 ? 0.5 : 0.25);
      break;
    case DrumStyle::March:
      hit(0, kKick, 1.0);
      if (!three) hit(8, kKick, 0.9);
      hit(4, kSnare, 0.85);
      hit(three ? 8 : 12, kSnare, 0.85);
      hit(steps - 2, kSnare, 0.3);
      hit(steps - 1, kSnare, 0.35);
      break;
    case DrumStyle::Waltz:
      hit(0, kKick, 0.8);
      if (three) {
        hit(4, kShaker, 0.5);
        hit(8, kShaker, 0.5);
      } else {
        hit(8, kKick, 0.6);
        hit(4, kShaker, 0.5);
        hit(12, kShaker, 0.5);
      }
      break;
    case DrumStyle::HalfTime:
      hit(0, kKick, 0.9);
      if (!three) hit(10, kKick, 0.6);
      hit(three ? 6 : 8, kSnare, 0.8);
      hats(2, kHat, 0.45, 0.3);
      break;
    case DrumStyle::Tribal:
      hit(0, kKick, 0.9);
      hit(6, kTomLo, 0.7);
      hit(10, kTomMid, 0.6);
      if (!three) hit(12, kTomHi, 0.55);
      hats(1, kShaker, 0.35, 0.18);
      break;
    case DrumStyle::Boss:
      hit(0, kKick, 1.0);
      hit(2, kKick, 0.8);
      hit(8, kKick, 1.0);
      hit(10, kKick, 0.8);
      hit(4, kSnare, 0.9);
      if (!three) hit(12, kSnare, 0.9);
      hats(1, kHat, 0.45, 0.25);
      break;
  }
  if (intro) {  // the intro keeps only its pulse
    std::erase_if(hits,
                  [](const DrumHit& h) { return h.drum == kSnare || h.drum == kTomHi || h.drum == kTomMid; });
  }
  const bool loud = songSpec.drums != DrumStyle::None && songSpec.drums != DrumStyle::Soft &&
                    songSpec.drums != DrumStyle::Waltz;
  if (fill && loud) {
    // Clears the last beat so the fill replaces the groove there instead of doubling it.
    std::erase_if(hits, [&](const DrumHit& h) { return h.step >= steps - 4; });
    const bool toms = songSpec.drums == DrumStyle::Tribal || songSpec.drums == DrumStyle::Boss;
    const Drum tomRun[4] = {kTomHi, kTomMid, kTomMid, kTomLo};
    // Four sixteenths growing louder: 0.45, 0.6, 0.75, 0.9.
    for (int k = 0; k < 4; ++k)
      hits.push_back({static_cast<double>(steps - 4 + k), toms ? tomRun[k] : kSnare, 0.45 + 0.15 * k});
  }
  if (sectionStart && loud) hits.push_back({0.0, kCrash, intro ? 0.6 : 1.0});
  for (DrumHit& h : hits) {
    h.step += at;
    score.drums.push_back(h);
  }
}

// The notes keep pointers into tb, so the caller must hold tb for as long as it uses the score.
Score Compose(const SongSpec& songSpec, const Timbres& tb) {
  Score score;
  const std::vector<Bar> bars = Layout(songSpec);
  const int steps = StepsPerBar(songSpec);
  // Each tune is composed once and reused, so a section that returns in the form plays the same
  // melody again.
  const std::vector<MelodyNote> melodyA = ComposeMelody(songSpec, Progression(songSpec, 'A'), 'A');
  const std::vector<MelodyNote> melodyB = ComposeMelody(songSpec, Progression(songSpec, 'B'), 'B');
  const int leadBase = Register(songSpec.root, 64);
  // An intro without its own arpeggio or pad still needs something over the bass.
  const ArpStyle introArp = songSpec.arp == ArpStyle::None && !songSpec.pad ? ArpStyle::Broken : songSpec.arp;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const Bar& bar = bars[i];
    const double at = static_cast<double>(i) * steps;
    // The whole tune is placed at the section's first bar, since its steps already count from
    // there; placing it on later bars would stack copies. An intro has no melody.
    if (bar.section != 'I' && bar.index == 0) {
      const std::vector<MelodyNote>& mel = bar.section == 'B' ? melodyB : melodyA;
      for (const MelodyNote& n : mel) {
        const double midi = leadBase + Semis(songSpec.mode, n.degree);
        score.notes.push_back({at + n.step, n.len, midi, 1.0, &tb.lead, -0.1});
        if (songSpec.harmony && bar.section == 'B') {
          // Two scale degrees lower, so the harmony is a major or minor third as the mode
          // dictates, and stays in key.
          const double below = leadBase + Semis(songSpec.mode, n.degree - 2);
          score.notes.push_back({at + n.step, n.len, below, 0.9, &tb.harmony, 0.35});
        }
      }
    }
    AddBass(songSpec, bar, at, tb, score);
    AddArp(songSpec, bar.section == 'I' ? introArp : songSpec.arp, bar, at, tb, score);
    if (songSpec.pad) AddPad(songSpec, bar, at, tb, score);
    AddDrums(songSpec, bar, static_cast<int>(i), at, score);
  }
  return score;
}

// ---- rendering ----

struct Mix {
  // The send is a mono feed for Echo, kept apart from the dry sound so each timbre can choose its
  // own amount.
  Signal left, right, send;
  explicit Mix(std::size_t n) : left(n, 0.0), right(n, 0.0), send(n, 0.0) {}
};

// Adds one note to the mix. Phase and filter start fresh for each note, so the same note sounds
// alike in every period. The loop also stops at the end of the mix, so a late note is cut rather
// than written past the buffer.
void RenderNote(Mix& mix, const Timbre& tm, std::size_t start, double gateSeconds, double hz, double vel,
                double pan) {
  const double rate = kMusicRate;
  const double total = gateSeconds + tm.release;
  const std::size_t n = static_cast<std::size_t>(total * rate);
  // Equal-power panning: pan 0 gives 0.707 on both sides, -1 is fully left and +1 fully right, and
  // the squares of the two gains add up to 1.
  const double pl = std::cos((pan + 1.0) * kPi / 4.0);
  const double pr = std::sin((pan + 1.0) * kPi / 4.0);
  const double gain = tm.gain * vel;
  OnePole lp;
  double phase = 0.0;
  for (std::size_t i = 0; i < n && start + i < mix.left.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double env;
    if (tm.tau > 0.0) {
      env = Pluck(t, tm.attack, tm.tau);
      // A pluck decays by time alone, so a note whose gate closes early is faded in a straight
      // line to silence at the end of its release.
      if (t > gateSeconds) env *= std::max(0.0, 1.0 - (t - gateSeconds) / tm.release);
    } else {
      env = Adsr(t, gateSeconds, tm.attack, tm.decay, tm.sustain, tm.release);
    }
    double f = hz;
    if (tm.vibDepth > 0.0 && t > tm.vibDelay) {
      // Vibrato swells in over 0.15 s after its delay, so short notes stay steady. The factor
      // below is ln 2 / 12: a depth of 0.18 semitones moves the pitch by about 1%.
      const double depth = tm.vibDepth * std::min(1.0, (t - tm.vibDelay) / 0.15);
      f *= 1.0 + 0.0577623 * depth * std::sin(kTwoPi * tm.vibRate * t);  // 2^(x/12) for small x
    }
    const double dt = f / rate;
    double v = 0.0;
    switch (tm.kind) {
      case Kind::Pulse:
        v = Square(phase, dt, tm.duty);
        break;
      case Kind::Triangle:
        v = Triangle(phase);
        break;
      case Kind::Flute:
        v = 0.85 * Triangle(phase) + 0.2 * Sine(2.0 * phase);
        break;
      case Kind::Bell:
        v = Sine(phase) + 0.35 * std::exp(-t / 0.08) * Sine(3.0 * phase) + 0.12 * Sine(2.0 * phase);
        break;
    }
    if (tm.lowpass > 0.0) v = lp.LowPass(v, tm.lowpass, rate);
    v *= env * gain;
    mix.left[start + i] += v * pl;
    mix.right[start + i] += v * pr;
    mix.send[start + i] += v * tm.echo;
    phase += dt;
    // A single subtraction is enough while the pitch is below the sample rate. The overtones above
    // are whole multiples of the phase, so they stay continuous across the wrap.
    if (phase >= 1.0) phase -= 1.0;
  }
}

// One sample per drum, seeded by the song, reused for every hit as a drum machine would.
std::array<Signal, kDrumCount> DrumKit(const std::string& song) {
  const int rate = kMusicRate;
  std::array<Signal, kDrumCount> kit;
  for (int d = 0; d < kDrumCount; ++d) {
    // A seed per drum keeps the drums independent: changing how one draws its noise leaves the
    // others as they were.
    Rng rng(HashName(song + ":drum" + std::to_string(d)));
    // The kick, toms and shaker get 0.4 s, the snare and closed hat 0.25 s. The crash and open hat
    // are tested first because the crash would otherwise match d >= kTomHi.
    const double seconds = d == kCrash ? 1.6 : d == kOpenHat ? 0.3 : d == kKick || d >= kTomHi ? 0.4 : 0.25;
    Signal s(static_cast<std::size_t>(seconds * rate));
    Svf band;
    OnePole hp;
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = static_cast<double>(i) / rate;
      const double noise = rng.Bipolar();
      double v = 0.0;
      switch (d) {
        case kKick: {
          const double f = Glide(150.0, 45.0, t, 0.06);
          v = Sine(phase) * Pluck(t, 0.001, 0.12) + 0.3 * noise * Pluck(t, 0.0002, 0.003);
          phase += f / rate;
          break;
        }
        case kSnare: {
          const double f = Glide(200.0, 160.0, t, 0.03);
          v = 0.45 * Sine(phase) * Pluck(t, 0.001, 0.04) +
              0.7 * band.Process(noise, 2200.0, 0.6, rate).band * Pluck(t, 0.001, 0.07) +
              0.25 * hp.HighPass(noise, 5000.0, rate) * Pluck(t, 0.0005, 0.04);
          phase += f / rate;
          break;
        }
        case kHat:
          v = hp.HighPass(noise, 7000.0, rate) * Pluck(t, 0.0005, 0.018);
          break;
        case kOpenHat:
          v = hp.HighPass(noise, 6500.0, rate) * Pluck(t, 0.001, 0.09);
          break;
        case kShaker:
          v = band.Process(noise, 6000.0, 1.2, rate).band * Pluck(t, 0.006, 0.03);
          break;
        case kTomHi:
        case kTomMid:
        case kTomLo: {
          const double base = d == kTomHi ? 230.0 : d == kTomMid ? 170.0 : 125.0;
          v = Sine(phase) * Pluck(t, 0.001, 0.14) + 0.1 * noise * Pluck(t, 0.0005, 0.01);
          phase += Glide(base, base * 0.65, t, 0.15) / rate;
          break;
        }
        case kCrash:
          v = (0.6 * hp.HighPass(noise, 4500.0, rate) + 0.4 * band.Process(noise, 8000.0, 0.8, rate).band) *
              Pluck(t, 0.001, 0.45);
          break;
        default:
          break;
      }
      if (phase >= 1.0) phase -= 1.0;
      s[i] = v;
    }
    // Fades the last 10 ms to zero, counting back from the final sample, so a drum still ringing
    // at the end of its buffer does not click.
    const std::size_t fade = std::min<std::size_t>(s.size(), static_cast<std::size_t>(0.01 * rate));
    for (std::size_t i = 0; i < fade; ++i)
      s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
    kit[static_cast<std::size_t>(d)] = std::move(s);
  }
  return kit;
}

struct DrumMix {
  double gain, pan;
};
// Indexed by Drum, so the entries must follow the order of that enum.
constexpr DrumMix kDrumMix[kDrumCount] = {
    {0.55, 0.0}, {0.38, 0.05}, {0.16, 0.3},   {0.14, 0.3},  {0.4, -0.3},
    {0.4, 0.0},  {0.42, 0.3},  {0.18, -0.35}, {0.16, 0.25},
};

// Each repeat loses about 8.4 dB, so sixteen lose some 134 dB. Raising this value means more
// repeats in TailSeconds, or the echo is cut while still audible.
constexpr double kEchoFeedback = 0.38;
// Long enough for the echo to fall below -120 dB (sixteen repeats) after the longest note release and drum.
double TailSeconds(double echoDelaySeconds) { return 16.0 * echoDelaySeconds + 2.0; }

// Ping-pong echo on a dotted eighth, darkened a little on every repeat.
void Echo(Mix& mix, std::size_t delay) {
  // A delay of 0 would leave the lines below empty, with nothing to index.
  if (delay == 0) return;
  Signal dl(delay, 0.0), dr(delay, 0.0);
  OnePole lpl, lpr;
  const double feedback = kEchoFeedback;
  std::size_t k = 0;
  for (std::size_t i = 0; i < mix.left.size(); ++i) {
    // Both lines are read before they are written at k, so what comes out went in exactly one
    // delay earlier. The send enters on the left only and each line feeds the other: the first
    // repeat is left, the second right, and so on.
    const double outL = dl[k];
    const double outR = dr[k];
    dl[k] = mix.send[i] + feedback * lpr.LowPass(outR, 3000.0, kMusicRate);
    dr[k] = feedback * lpl.LowPass(outL, 3000.0, kMusicRate);
    mix.left[i] += outL;
    mix.right[i] += outR;
    if (++k == delay) k = 0;
  }
}

constexpr double kMusicTargetDb = -19.0;
constexpr double kMusicCeiling = 0.79;  // -2 dBFS

std::string NoteName(double midi) {
  static const char* kNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
  const int m = static_cast<int>(std::lround(midi));
  // Rounds to the nearest semitone and counts octaves so that 60 is C4.
  return std::string(kNames[m % 12]) + std::to_string(m / 12 - 1);
}

}  // namespace

// One line per bar: its number, section, chord root in brackets, then each lead note with its step
// in the bar, such as "3 A [C4] E4@0 G4@8". The arpeggio timbre is a placeholder, since timbres do
// not affect which notes are composed.
std::string ScoreText(const SongSpec& songSpec) {
  const Timbres tb{LeadTimbre(songSpec), HarmonyTimbre(songSpec), BassTimbre(),
                   ArpTimbre(songSpec, ArpStyle::Up), PadTimbre()};
  const Score score = Compose(songSpec, tb);
  const std::vector<Bar> bars = Layout(songSpec);
  const int steps = StepsPerBar(songSpec);
  std::string out;
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const Bar& bar = bars[b];
    const int chordRoot = Register(songSpec.root, 60) + Semis(songSpec.mode, bar.chord);
    out += std::to_string(b + 1) + " " + bar.section + " [" + NoteName(chordRoot) + "]";
    for (const NoteEvent& n : score.notes) {
      if (n.timbre != &tb.lead || n.step < static_cast<double>(b * steps) ||
          n.step >= static_cast<double>((b + 1) * steps))
        continue;
      out += " " + NoteName(n.midi) + "@" +
             std::to_string(static_cast<int>(n.step) - static_cast<int>(b) * steps);
    }
    out += "\n";
  }
  return out;
}

// Twenty bars of four beats at 120 bpm last 20 * 4 * 60 / 120 = 40 seconds.
double SongSeconds(const SongSpec& songSpec) {
  const std::vector<Bar> bars = Layout(songSpec);
  return static_cast<double>(bars.size()) * songSpec.beats * 60.0 / songSpec.bpm;
}

Song RenderSong(const SongSpec& songSpec, const RenderOptions& options) {
  // A song without an arpeggio still gets the Broken sound here, because Compose may use that
  // pattern in the intro.
  const Timbres tb{LeadTimbre(songSpec), HarmonyTimbre(songSpec), BassTimbre(),
                   ArpTimbre(songSpec, songSpec.arp == ArpStyle::None ? ArpStyle::Broken : songSpec.arp),
                   PadTimbre()};
  const Score score = Compose(songSpec, tb);
  const std::size_t bars = Layout(songSpec).size();
  // Kept as a fraction and rounded only when a position is needed, so errors do not add up over
  // the song. At 120 bpm a step lasts 0.125 s.
  const double stepSamples = kMusicRate * 60.0 / songSpec.bpm / 4.0;
  const double stepSeconds = stepSamples / kMusicRate;
  const std::size_t period =
      static_cast<std::size_t>(std::llround(static_cast<double>(bars * StepsPerBar(songSpec)) * stepSamples));
  const std::size_t periods = static_cast<std::size_t>(std::max(1, options.periods));
  const std::size_t length = period * periods;
  const std::size_t echoDelay = static_cast<std::size_t>(std::llround(3.0 * stepSamples));
  // The tail leaves room for releases, drums and echoes that ring past the last bar. At 120 bpm
  // the echo delay is 0.375 s, so the tail is 16 * 0.375 + 2 = 8 s.
  Mix mix(length + static_cast<std::size_t>(TailSeconds(3.0 * stepSeconds) * kMusicRate));

  auto sampleAt = [&](double step) { return static_cast<std::size_t>(std::llround(step * stepSamples)); };
  const std::array<Signal, kDrumCount> kit = DrumKit(songSpec.name);
  for (std::size_t p = 0; p < periods; ++p) {
    const std::size_t offset = p * period;  // whole samples, so every period is the same to the sample
    for (const NoteEvent& n : score.notes) {
      RenderNote(mix, *n.timbre, offset + sampleAt(n.step), n.len * stepSeconds, MidiToHz(n.midi), n.vel,
                 n.pan);
    }
    for (const DrumHit& h : score.drums) {
      const Signal& s = kit[static_cast<std::size_t>(h.drum)];
      const DrumMix& dm = kDrumMix[h.drum];
      const double pl = std::cos((dm.pan + 1.0) * kPi / 4.0) * dm.gain * h.vel;
      const double pr = std::sin((dm.pan + 1.0) * kPi / 4.0) * dm.gain * h.vel;
      const std::size_t start = offset + sampleAt(h.step);
      for (std::size_t j = 0; j < s.size() && start + j < mix.left.size(); ++j) {
        mix.left[start + j] += s[j] * pl;
        mix.right[start + j] += s[j] * pr;
      }
    }
  }
  // Has to run after all the notes are in, as it reads the finished send, and before the fold, so
  // that the echoes in the tail are carried to the start too.
  Echo(mix, echoDelay);

  // Fold everything that rings past the last bar line back onto the start: the file then sounds exactly
  // as the song does when it repeats, with no seam at the loop point.
  if (options.foldTail) {
    // The modulo lets a tail longer than the song wrap round more than once. Without the fold, the
    // copy below simply cuts the tail off.
    for (std::size_t i = length; i < mix.left.size(); ++i) {
      mix.left[(i - length) % length] += mix.left[i];
      mix.right[(i - length) % length] += mix.right[i];
    }
  }
  Song song;
  song.left.assign(mix.left.begin(), mix.left.begin() + static_cast<std::ptrdiff_t>(length));
  song.right.assign(mix.right.begin(), mix.right.begin() + static_cast<std::ptrdiff_t>(length));
  song.bars = static_cast<int>(bars * periods);
  song.barSeconds = songSpec.beats * 60.0 / songSpec.bpm;
  if (!options.level) return song;

  const Level level = MeasureStereo(song.left, song.right, kMusicRate);
  // One gain for both channels keeps the stereo balance, and a silent song gets 0 instead of a
  // division by zero.
  const double gain = level.rms > 0.0 ? DbToGain(kMusicTargetDb) / level.rms : 0.0;
  for (Signal* ch : {&song.left, &song.right}) {
    // Dividing by the ceiling first lets the limiter work on a scale where 1 is the ceiling;
    // multiplying afterwards brings the result back to sample values.
    for (double& x : *ch) x = kMusicCeiling * SoftLimit(x * gain / kMusicCeiling, 0.6);
  }
  return song;
}

}  // namespace pellmoor::soundgen
