// Music: a small chiptune sequencer. A song is described by its key, mode, tempo, chord progressions, form
// and the styles of its five parts (melody, harmony, bass, arpeggio and pad, drums); the melody is composed
// from short motifs seeded by the song's name, so each track has its own tune and every build the same one.
// The song is rendered to stereo with a ping-pong echo, and its tail is folded back onto its start so the
// file loops without a seam at a bar line.
#pragma once
#include <string>
#include <vector>

#include "soundgen/Dsp.h"

namespace pellmoor::soundgen {

constexpr int kMusicRate = 22050;

enum class Mode { Major, Minor, Dorian, Mixolydian, Lydian, Phrygian, HarmonicMinor, PhrygianDominant };
enum class LeadVoice { Pulse50, Pulse25, Pulse12, Flute, Bell };
enum class BassStyle { Eighths, Octaves, Quarters, Halves, Waltz, Gallop, Pedal };
enum class DrumStyle { None, Soft, Rock, Drive, March, Waltz, HalfTime, Tribal, Boss };
enum class ArpStyle { None, Up, Down, Broken, Slow };

struct SongSpec {
  std::string name;  // the clip name, also the seed of its tune
  double bpm = 120.0;
  int beats = 4;  // per bar: 3 or 4
  int root = 60;  // MIDI tonic between 55 and 66; each part picks its own octave
  Mode mode = Mode::Major;
  std::vector<int> progA;  // chord roots as scale degrees (0 the tonic), one chord per bar
  std::vector<int> progB;
  std::string form = "IAB";  // I: an intro on the first four bars of A without melody; A; B
  LeadVoice lead = LeadVoice::Pulse25;
  BassStyle bass = BassStyle::Quarters;
  DrumStyle drums = DrumStyle::Rock;
  ArpStyle arp = ArpStyle::None;
  bool pad = false;
  bool harmony = false;        // a second voice a third below the melody in B sections
  double density = 0.5;        // 0 a sparse melody, 1 a busy one
  double articulation = 0.85;  // fraction of the gap to the next note a melody note holds
  double echo = 0.25;          // how much of the melody and arpeggio feed the echo
  std::string tuneSeed;        // when set, the melody is composed from this name instead (a reprise)
};

struct Song {
  Signal left, right;
  int bars = 0;
  double barSeconds = 0.0;
  double Seconds() const { return static_cast<double>(left.size()) / kMusicRate; }
};

struct RenderOptions {
  int periods = 1;       // the song played this many times back to back
  bool foldTail = true;  // add what rings past the end onto the start, making the result loop seamlessly
  bool level = true;     // scale to the music loudness; off, the raw mix comes back
};

Song RenderSong(const SongSpec& songSpec, const RenderOptions& options = {});
double SongSeconds(const SongSpec& songSpec);
// The composed score as text, one bar a line (chord, melody notes with their sixteenth positions): a way
// to read a tune without listening to it.
std::string ScoreText(const SongSpec& songSpec);

// Every music track of the game.
const std::vector<SongSpec>& Songs();

}  // namespace pellmoor::soundgen
