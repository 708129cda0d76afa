// The game's music. Each track has its own key, tempo and mood; the stages follow the road of a story run
// from the meadows to the dragon's peak. The endings reprise the title's tune: the real ending in a brighter
// key with a march, the bad one slow and in the minor.
#include "soundgen/Sequencer.h"

namespace pellmoor::soundgen {
namespace {

using L = LeadVoice;
using B = BassStyle;
using D = DrumStyle;
using A = ArpStyle;

SongSpec Make(std::string name, double bpm, int beats, int root, Mode mode, std::vector<int> progA,
              std::vector<int> progB, std::string form, LeadVoice lead, BassStyle bass, DrumStyle drums,
              ArpStyle arp, bool pad, bool harmony, double density, double articulation, double echo,
              std::string tuneSeed = {}) {
  SongSpec s;
  s.name = std::move(name);
  s.bpm = bpm;
  s.beats = beats;
  s.root = root;
  s.mode = mode;
  s.progA = std::move(progA);
  s.progB = std::move(progB);
  s.form = std::move(form);
  s.lead = lead;
  s.bass = bass;
  s.drums = drums;
  s.arp = arp;
  s.pad = pad;
  s.harmony = harmony;
  s.density = density;
  s.articulation = articulation;
  s.echo = echo;
  s.tuneSeed = std::move(tuneSeed);
  return s;
}

// The title's chords, shared by the endings that reprise its tune.
const std::vector<int> kTitleA = {0, 4, 5, 3, 0, 4, 3, 4};
const std::vector<int> kTitleB = {3, 4, 2, 5, 3, 4, 0, 0};

}  // namespace

const std::vector<SongSpec>& Songs() {
  static const std::vector<SongSpec> songs = {
      // Title: heroic and open, D major.
      Make("sfx_bgm_title", 112, 4, 62, Mode::Major, kTitleA, kTitleB, "IAB", L::Pulse25, B::Quarters,
           D::Rock, A::Up, true, true, 0.5, 0.85, 0.3),
      // 1 Meadow: bright and bouncy.
      Make("sfx_bgm_stage1", 132, 4, 60, Mode::Major, {0, 3, 4, 0, 0, 3, 4, 4}, {5, 3, 0, 4, 5, 3, 1, 4},
           "IABA", L::Pulse50, B::Octaves, D::Rock, A::Broken, false, false, 0.6, 0.8, 0.2),
      // 2 Forest: a lilting waltz on a flute.
      Make("sfx_bgm_stage2", 150, 3, 55, Mode::Major, {0, 3, 0, 4, 0, 3, 4, 0}, {5, 2, 3, 0, 5, 1, 4, 4},
           "IABAB", L::Flute, B::Waltz, D::Waltz, A::Slow, true, false, 0.55, 0.9, 0.3),
      // 3 Desert: the flattened second of the Phrygian dominant over hand drums.
      Make("sfx_bgm_stage3", 108, 4, 62, Mode::PhrygianDominant, {0, 1, 0, 0, 3, 1, 0, 0},
           {3, 3, 0, 0, 6, 1, 0, 0}, "IAB", L::Pulse12, B::Quarters, D::Tribal, A::None, true, false, 0.5,
           0.8, 0.3),
      // 4 Tomb: slow harmonic minor, falling arpeggios.
      Make("sfx_bgm_stage4", 96, 4, 57, Mode::HarmonicMinor, {0, 5, 3, 4, 0, 5, 1, 4},
           {3, 0, 3, 4, 5, 1, 4, 4}, "IAB", L::Pulse25, B::Halves, D::Soft, A::Down, true, false, 0.4, 0.7,
           0.35),
      // 5 Swamp: murky Dorian with a bouncing bass.
      Make("sfx_bgm_stage5", 100, 4, 65, Mode::Dorian, {0, 3, 0, 3, 0, 3, 6, 4}, {2, 3, 6, 0, 2, 3, 4, 4},
           "IAB", L::Pulse12, B::Eighths, D::HalfTime, A::None, true, false, 0.45, 0.75, 0.3),
      // 6 Snowfield: glistening Lydian bells.
      Make("sfx_bgm_stage6", 116, 4, 63, Mode::Lydian, {0, 1, 0, 1, 5, 2, 1, 4}, {5, 2, 1, 0, 5, 2, 1, 1},
           "IAB", L::Bell, B::Halves, D::Soft, A::Up, true, false, 0.45, 0.85, 0.35),
      // 7 Ice cave: sparse and echoing.
      Make("sfx_bgm_stage7", 104, 4, 59, Mode::Minor, {0, 5, 2, 6, 0, 5, 3, 4}, {3, 0, 5, 6, 3, 0, 4, 4},
           "IAB", L::Flute, B::Halves, D::HalfTime, A::Slow, true, false, 0.35, 0.9, 0.45),
      // 8 Mountain pass: driving Mixolydian, twin leads.
      Make("sfx_bgm_stage8", 138, 4, 57, Mode::Mixolydian, {0, 6, 3, 0, 0, 6, 3, 3}, {3, 0, 6, 0, 3, 4, 6, 0},
           "IAAB", L::Pulse25, B::Octaves, D::Drive, A::Broken, false, true, 0.6, 0.8, 0.2),
      // 9 Dark castle: a gothic march in harmonic minor.
      Make("sfx_bgm_stage9", 126, 4, 60, Mode::HarmonicMinor, {0, 3, 4, 0, 5, 3, 4, 4},
           {5, 1, 4, 0, 3, 0, 4, 4}, "IAB", L::Pulse50, B::Eighths, D::March, A::Up, true, true, 0.55, 0.8,
           0.25),
      // 10 Volcano: fast minor with a galloping bass.
      Make("sfx_bgm_stage10", 150, 4, 64, Mode::Minor, {0, 0, 5, 6, 0, 0, 5, 4}, {3, 5, 6, 0, 3, 5, 6, 6},
           "IAAB", L::Pulse25, B::Gallop, D::Drive, A::None, false, true, 0.6, 0.7, 0.2),
      // 11 Underworld: dark Phrygian.
      Make("sfx_bgm_stage11", 140, 4, 66, Mode::Phrygian, {0, 1, 0, 1, 3, 2, 1, 0}, {5, 6, 0, 0, 5, 6, 1, 1},
           "IAAB", L::Pulse12, B::Eighths, D::Drive, A::Down, true, false, 0.5, 0.8, 0.3),
      // 12 Dragon's peak: epic minor, the fastest stage.
      Make("sfx_bgm_stage12", 160, 4, 62, Mode::Minor, {0, 5, 2, 6, 0, 5, 6, 6}, {3, 4, 0, 0, 3, 4, 6, 6},
           "IAABB", L::Pulse25, B::Octaves, D::Drive, A::Up, true, true, 0.65, 0.8, 0.25),
      // Endless run: energetic B-flat major.
      Make("sfx_bgm_endless_01", 144, 4, 58, Mode::Major, {5, 3, 0, 4, 5, 3, 0, 4}, {3, 4, 2, 5, 1, 4, 0, 0},
           "IAAB", L::Pulse50, B::Octaves, D::Drive, A::Up, false, false, 0.6, 0.8, 0.25),
      // Back on the road after a break: cheerful F major.
      Make("sfx_bgm_stage_01", 136, 4, 65, Mode::Major, {0, 2, 3, 4, 0, 2, 3, 0}, {5, 2, 3, 0, 1, 4, 0, 0},
           "IAB", L::Pulse25, B::Quarters, D::Rock, A::Broken, true, false, 0.55, 0.85, 0.25),
      // Break by the bonfire: slow and warm, no drums.
      Make("sfx_bgm_breaktime", 88, 4, 56, Mode::Major, {0, 5, 1, 4, 0, 5, 3, 4}, {3, 4, 2, 5, 1, 4, 0, 0},
           "IAB", L::Flute, B::Halves, D::None, A::Slow, true, false, 0.35, 0.9, 0.35),
      // Boss: tense and fast, harmonic minor over a gallop.
      Make("sfx_bgm_boss", 168, 4, 61, Mode::HarmonicMinor, {0, 0, 5, 4, 0, 0, 1, 4},
           {3, 4, 0, 0, 3, 4, 5, 4}, "IAAB", L::Pulse25, B::Gallop, D::Boss, A::Up, false, false, 0.6, 0.6,
           0.15),
      // Final boss: faster still, doubled lead and a dark pad.
      Make("sfx_bgm_finalboss", 176, 4, 56, Mode::HarmonicMinor, {0, 1, 0, 4, 0, 1, 5, 4},
           {5, 1, 4, 4, 5, 3, 4, 4}, "IAABB", L::Pulse50, B::Gallop, D::Boss, A::Down, true, true, 0.65, 0.6,
           0.15),
      // Game over: slow A minor.
      Make("sfx_bgm_gameover", 72, 4, 57, Mode::Minor, {0, 5, 3, 4, 0, 3, 4, 0}, {}, "IA", L::Pulse12,
           B::Halves, D::None, A::Slow, true, false, 0.3, 0.9, 0.35),
      // Bad ending: the title's tune, slow and in the minor.
      Make("sfx_bgm_bad_ending", 80, 4, 64, Mode::Minor, kTitleA, kTitleB, "AB", L::Flute, B::Halves, D::None,
           A::Slow, true, false, 0.5, 0.9, 0.4, "sfx_bgm_title"),
      // Real ending: the title's tune a step higher, as a triumphant march.
      Make("sfx_bgm_good_ending", 120, 4, 64, Mode::Major, kTitleA, kTitleB, "IAB", L::Pulse50, B::Quarters,
           D::March, A::Up, true, true, 0.5, 0.85, 0.3, "sfx_bgm_title"),
  };
  return songs;
}

}  // namespace pellmoor::soundgen
