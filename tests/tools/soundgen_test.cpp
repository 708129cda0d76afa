// The sound generator: every clip the game asks for exists, the build's files are exactly what a fresh
// render gives (so the build is repeatable), and the audio is well formed: no clipping, no click at the
// edges of a one-shot, no seam where a loop wraps, effects at one loudness and music below them. Music
// and the ambience are checked as the game hears them, decoded from their Ogg Vorbis files.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "soundgen/Catalogue.h"
#include "soundgen/Ogg.h"
#include "soundgen/Sequencer.h"
#include "soundgen/Wav.h"

namespace pellmoor::soundgen {
namespace {

namespace fs = std::filesystem;

// The names the game's code plays, written out here independently of the generator's own list.
std::vector<std::string> ExpectedNames() {
  std::vector<std::string> names = {
      "sfx_se_ui_main_menu_select_01",
      "sfx_se_ui_menu_01",
      "sfx_se_ui_menu_02",
      "sfx_se_ui_shop_tab_touch_01",
      "sfx_se_ui_menu_03",
      "sfx_se_ui_shop_item_select_01",
      "sfx_se_ui_spend_money_01",
      "sfx_se_ui_clickup_01",
      "sfx_se_ui_addoption_01",
      "sfx_se_get_gold_01",
      "sfx_se_get_crystal_01",
      "sfx_se_get_chest_key_01",
      "sfx_se_get_potion_01",
      "sfx_se_get_special_01",
      "sfx_se_get_food_01",
      "sfx_se_treasure_chest_01",
      "sfx_se_pot_break_01",
      "sfx_se_get_artifact_01",
      "sfx_se_get_artifact_event_01",
      "sfx_se_charge_sword",
      "sfx_se_laser",
      "sfx_se_midair_effect_01",
      "sfx_se_explosion_01",
      "sfx_se_reverse_attack",
      "sfx_se_charge_ready",
      "sfx_se_run",
      "sfx_se_speedup",
      "sfx_se_powerup",
      "sfx_se_protect_01",
      "sfx_se_offprotect_01",
      "sfx_se_use_potion_01",
      "sfx_se_recover_all",
      "sfx_se_pc_dead_effect_01",
      "sfx_se_revive",
      "sfx_se_monster_dead_effect_01",
      "sfx_se_boss_dead_effect_01",
      "sfx_se_boss_appearance_effect_01",
      "sfx_se_bomb_explosion",
      "sfx_se_angel_appear",
      "sfx_se_touch_angel_01",
      "sfx_se_stage_clear_01",
      "sfx_se_ambient_rain",
      "sfx_bgm_title",
      "sfx_bgm_endless_01",
      "sfx_bgm_stage_01",
      "sfx_bgm_boss",
      "sfx_bgm_finalboss",
      "sfx_bgm_breaktime",
      "sfx_bgm_gameover",
      "sfx_bgm_good_ending",
      "sfx_bgm_bad_ending",
  };
  // Variant families: the callers add a random digit to the stem.
  const std::pair<const char*, int> variants[] = {{"sfx_se_normal_hit_0", 3},
                                                  {"sfx_se_sword_0", 3},
                                                  {"sfx_se_fireball_0", 3},
                                                  {"sfx_se_skill_effect_0", 2},
                                                  {"sfx_se_midair_hit_effect_0", 2}};
  for (const auto& [stem, count] : variants) {
    for (int v = 1; v <= count; ++v) names.push_back(stem + std::to_string(v));
  }
  for (int stage = 1; stage <= 12; ++stage) names.push_back("sfx_bgm_stage" + std::to_string(stage));
  return names;
}

// A WAV reader of our own, so the encoder is checked against the format rather than against itself.
struct Wav {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<std::vector<double>> ch;  // per channel, in [-1, 1)
  std::size_t Frames() const { return ch.empty() ? 0 : ch[0].size(); }
};

std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

std::optional<Wav> ParseWav(const std::vector<std::uint8_t>& b) {
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    return std::nullopt;
  }
  if (Le(b, 4, 4) + 8 != b.size()) return std::nullopt;
  Wav w;
  std::size_t at = 12;
  bool haveFmt = false;
  while (at + 8 <= b.size()) {
    const std::string id(b.begin() + static_cast<std::ptrdiff_t>(at),
                         b.begin() + static_cast<std::ptrdiff_t>(at + 4));
    const std::size_t size = Le(b, at + 4, 4);
    const std::size_t body = at + 8;
    if (body + size > b.size()) return std::nullopt;
    if (id == "fmt ") {
      if (Le(b, body, 2) != 1) return std::nullopt;  // PCM only
      w.channels = static_cast<int>(Le(b, body + 2, 2));
      w.rate = static_cast<int>(Le(b, body + 4, 4));
      w.bits = static_cast<int>(Le(b, body + 14, 2));
      if (Le(b, body + 8, 4) != static_cast<std::uint32_t>(w.rate * w.channels * w.bits / 8))
        return std::nullopt;
      haveFmt = true;
    } else if (id == "data") {
      if (!haveFmt || w.bits != 16 || w.channels < 1) return std::nullopt;
      const std::size_t frameBytes = static_cast<std::size_t>(w.channels) * 2;
      if (size % frameBytes != 0) return std::nullopt;
      w.ch.assign(static_cast<std::size_t>(w.channels), {});
      for (std::size_t i = 0; i < size; i += 2) {
        const auto s = static_cast<std::int16_t>(Le(b, body + i, 2));
        w.ch[(i / 2) % static_cast<std::size_t>(w.channels)].push_back(s / 32768.0);
      }
      return w;
    }
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

// Ogg Vorbis through libvorbisfile, from memory, into the same form (bits 0: not a PCM file).
struct Memory {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
  auto* m = static_cast<Memory*>(source);
  const std::size_t n = std::min(size * count, m->bytes->size() - m->at);
  std::copy_n(m->bytes->data() + m->at, n, static_cast<std::uint8_t*>(out));
  m->at += n;
  return size > 0 ? n / size : 0;
}

std::optional<Wav> DecodeOgg(const std::vector<std::uint8_t>& b) {
  Memory m{&b};
  OggVorbis_File vf;
  const ov_callbacks io{ReadMemory, nullptr, nullptr, nullptr};  // not seekable: read straight through
  if (ov_open_callbacks(&m, &vf, nullptr, 0, io) != 0) return std::nullopt;
  const vorbis_info* info = ov_info(&vf, -1);
  Wav w;
  w.channels = info->channels;
  w.rate = static_cast<int>(info->rate);
  w.ch.assign(static_cast<std::size_t>(w.channels), {});
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n < 0) {
      ov_clear(&vf);
      return std::nullopt;
    }
    if (n == 0) break;
    for (int c = 0; c < w.channels; ++c)
      w.ch[static_cast<std::size_t>(c)].insert(w.ch[static_cast<std::size_t>(c)].end(), pcm[c], pcm[c] + n);
  }
  ov_clear(&vf);
  return w;
}

// What the tests need to know about one clip, measured once for the suite.
struct Stats {
  bool parsed = false;
  int channels = 0, rate = 0, bits = 0;
  std::size_t frames = 0;
  std::vector<double> peak;            // per channel
  std::vector<double> first, last;     // edge samples per channel
  std::vector<double> wrapStep;        // |first - last| per channel
  std::vector<double> localStep;       // largest step within 64 samples of either edge
  std::vector<double> headDb, tailDb;  // level of the first and last 50 ms
  double loudestDb = -240.0;           // loudest 50 ms window, the measure effects are levelled on
  double rmsDb = -240.0;
};

double Db(double x) { return 20.0 * std::log10(std::max(x, 1e-12)); }

double Rms(const std::vector<double>& s, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += s[i] * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

Stats Measure(const std::optional<Wav>& parsed) {
  Stats st;
  if (!parsed) return st;
  const Wav& w = *parsed;
  st.parsed = true;
  st.channels = w.channels;
  st.rate = w.rate;
  st.bits = w.bits;
  st.frames = w.Frames();
  const std::size_t win = static_cast<std::size_t>(w.rate / 20);
  double total = 0.0;
  for (const auto& c : w.ch) {
    const std::size_t n = c.size();
    double peak = 0.0;
    double sum = 0.0;
    double windowSum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      peak = std::max(peak, std::abs(c[i]));
      sum += c[i] * c[i];
      windowSum += c[i] * c[i];
      if (i >= win) windowSum -= c[i - win] * c[i - win];
      if (i + 1 >= win) st.loudestDb = std::max(st.loudestDb, Db(std::sqrt(std::max(0.0, windowSum) / win)));
    }
    if (n < win) st.loudestDb = std::max(st.loudestDb, Db(std::sqrt(sum / std::max<std::size_t>(n, 1))));
    total += sum / std::max<std::size_t>(n, 1);
    st.peak.push_back(peak);
    st.first.push_back(n ? c.front() : 0.0);
    st.last.push_back(n ? c.back() : 0.0);
    st.wrapStep.push_back(n ? std::abs(c.front() - c.back()) : 0.0);
    double local = 0.0;
    for (std::size_t k = 1; k < 64 && k + 1 < n; ++k) {
      local = std::max({local, std::abs(c[k] - c[k - 1]), std::abs(c[n - k] - c[n - k - 1])});
    }
    st.localStep.push_back(local);
    st.headDb.push_back(Db(Rms(c, 0, std::min(n, win))));
    st.tailDb.push_back(Db(Rms(c, n - std::min(n, win), n)));
  }
  st.rmsDb = 10.0 * std::log10(std::max(total / std::max(1, w.channels), 1e-24));
  return st;
}

// Every clip rendered and measured once per test program, on a few threads, when a test first needs it.
class SoundgenTest : public ::testing::Test {
 protected:
  static void EnsureRendered() {
    if (rendered_ != nullptr) return;
    const auto& cat = Catalogue();
    rendered_ = new std::vector<std::vector<std::uint8_t>>(cat.size());
    stats_ = new std::vector<Stats>(cat.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      for (std::size_t i = next++; i < cat.size(); i = next++) {
        const std::optional<Clip> c = RenderClip(cat[i].name);
        if (!c) continue;
        (*rendered_)[i] = EncodeFile(cat[i], *c);
        (*stats_)[i] = Measure(ShipsAsOgg(cat[i]) ? DecodeOgg((*rendered_)[i]) : ParseWav((*rendered_)[i]));
      }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < 6; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
  }
  static void TearDownTestSuite() {
    delete rendered_;
    delete stats_;
    rendered_ = nullptr;
    stats_ = nullptr;
  }

  static const std::vector<std::uint8_t>& Bytes(std::size_t i) {
    EnsureRendered();
    return (*rendered_)[i];
  }
  static const Stats& StatsOf(std::size_t i) {
    EnsureRendered();
    return (*stats_)[i];
  }
  static std::size_t IndexOf(std::string_view name) {
    const auto& cat = Catalogue();
    return static_cast<std::size_t>(
        std::find_if(cat.begin(), cat.end(), [&](const CatalogueEntry& e) { return e.name == name; }) -
        cat.begin());
  }
  static std::optional<fs::path> AssetDir() {
    const char* dir = std::getenv("PELLMOOR_ASSET_DIR");
    if (dir == nullptr || *dir == '\0') return std::nullopt;
    return fs::path(dir);
  }

  static std::vector<std::vector<std::uint8_t>>* rendered_;
  static std::vector<Stats>* stats_;
};

std::vector<std::vector<std::uint8_t>>* SoundgenTest::rendered_ = nullptr;
std::vector<Stats>* SoundgenTest::stats_ = nullptr;

TEST_F(SoundgenTest, CatalogueHoldsExactlyTheClipsTheGamePlays) {
  std::multiset<std::string> have;
  for (const CatalogueEntry& e : Catalogue()) have.insert(e.name);
  const std::vector<std::string> want = ExpectedNames();
  EXPECT_EQ(have, std::multiset<std::string>(want.begin(), want.end()));

  for (const CatalogueEntry& e : Catalogue()) {
    const bool music = e.name.starts_with("sfx_bgm_");
    const bool loop = e.name == "sfx_se_charge_ready" || e.name == "sfx_se_ambient_rain";
    EXPECT_EQ(e.kind, music ? ClipKind::Music : loop ? ClipKind::Loop : ClipKind::Effect) << e.name;
  }
  EXPECT_FALSE(RenderClip("sfx_se_no_such_sound").has_value());
}

TEST_F(SoundgenTest, EveryClipIsInItsFormAndTheRightShape) {
  const auto& cat = Catalogue();
  for (std::size_t i = 0; i < cat.size(); ++i) {
    SCOPED_TRACE(cat[i].name);
    const Stats& st = StatsOf(i);
    ASSERT_TRUE(st.parsed);
    // Music and the ambience are long loops, compressed; effects are 16-bit PCM, ready to play.
    EXPECT_EQ(ShipsAsOgg(cat[i]), cat[i].kind == ClipKind::Music || cat[i].name == "sfx_se_ambient_rain");
    EXPECT_EQ(st.bits, ShipsAsOgg(cat[i]) ? 0 : 16);
    EXPECT_TRUE(st.rate == 22050 || st.rate == 44100);
    const double seconds = static_cast<double>(st.frames) / st.rate;
    if (cat[i].kind == ClipKind::Music) {
      EXPECT_TRUE(st.channels == 1 || st.channels == 2);
      EXPECT_GE(seconds, 30.0);
      EXPECT_LE(seconds, 60.0);
    } else {
      EXPECT_EQ(st.channels, 1);
      EXPECT_GT(seconds, 0.02);
      EXPECT_LT(seconds, 10.0);
    }
  }
}

TEST_F(SoundgenTest, MusicEndsOnABarLine) {
  for (const SongSpec& songSpec : Songs()) {
    SCOPED_TRACE(songSpec.name);
    const std::size_t i = IndexOf(songSpec.name);
    ASSERT_LT(i, Catalogue().size());
    const Stats& st = StatsOf(i);
    const double bar = songSpec.beats * 60.0 / songSpec.bpm;
    const double bars = static_cast<double>(st.frames) / st.rate / bar;
    EXPECT_NEAR(bars, std::round(bars), 1.0 / (bar * st.rate));  // within one sample of a whole bar count
    EXPECT_GE(std::round(bars), 8.0);
  }
}

TEST_F(SoundgenTest, NothingClipsAndOneShotsStartAndEndInSilence) {
  const auto& cat = Catalogue();
  for (std::size_t i = 0; i < cat.size(); ++i) {
    SCOPED_TRACE(cat[i].name);
    const Stats& st = StatsOf(i);
    for (int c = 0; c < st.channels; ++c) {
      const auto k = static_cast<std::size_t>(c);
      EXPECT_LT(st.peak[k], 0.95);  // the renderers keep a ceiling; full scale means a clip
      EXPECT_GT(st.peak[k], 0.05);  // and nothing is silent
      if (cat[i].kind == ClipKind::Effect) {
        EXPECT_LT(std::abs(st.first[k]), 0.01);
        EXPECT_LT(std::abs(st.last[k]), 0.01);
      }
    }
  }
}

// A loop wraps from its last sample to its first: that step must be no bigger than the steps around it,
// and the level must carry across.
TEST_F(SoundgenTest, LoopFilesWrapWithoutAJump) {
  const auto& cat = Catalogue();
  for (std::size_t i = 0; i < cat.size(); ++i) {
    if (cat[i].kind == ClipKind::Effect) continue;
    SCOPED_TRACE(cat[i].name);
    const Stats& st = StatsOf(i);
    for (int c = 0; c < st.channels; ++c) {
      const auto k = static_cast<std::size_t>(c);
      EXPECT_LE(st.wrapStep[k], 2.0 * st.localStep[k] + 0.002);
      EXPECT_LT(std::abs(st.headDb[k] - st.tailDb[k]), 12.0);
    }
  }
}

// The strong form for music: the file must be exactly what the song sounds like in the middle of endless
// repetition, i.e. the second of two back-to-back plays. A missing or too short tail fold breaks this.
TEST(SoundgenMusic, AFoldedSongEqualsItsSecondRepetition) {
  for (const char* name : {"sfx_bgm_title", "sfx_bgm_stage7", "sfx_bgm_bad_ending"}) {
    SCOPED_TRACE(name);
    const auto songSpec =
        std::find_if(Songs().begin(), Songs().end(), [&](const SongSpec& s) { return s.name == name; });
    ASSERT_NE(songSpec, Songs().end());
    const Song once = RenderSong(*songSpec, {1, true, false});
    const Song twice = RenderSong(*songSpec, {2, false, false});
    const std::size_t n = once.left.size();
    ASSERT_EQ(twice.left.size(), 2 * n);
    double worst = 0.0;
    double peak = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      worst = std::max(
          {worst, std::abs(once.left[i] - twice.left[n + i]), std::abs(once.right[i] - twice.right[n + i])});
      peak = std::max(peak, std::abs(once.left[i]));
    }
    EXPECT_LT(worst, 1e-6 * peak);
  }
}

// What the game hears from a compressed loop: exactly as many samples as were rendered (so a loop wraps
// where the render wraps and a song still ends on its bar line), at the same level through the whole clip,
// and for music the same waveform within the codec's noise, including the samples the seam joins. Rain is
// noise: the codec keeps its spectrum and level, not its waveform, so only the level is held to.
TEST_F(SoundgenTest, OggClipsDecodeToTheRenderedSamples) {
  const auto& cat = Catalogue();
  int checked = 0;
  for (std::size_t i = 0; i < cat.size(); ++i) {
    if (!ShipsAsOgg(cat[i])) continue;
    SCOPED_TRACE(cat[i].name);
    const std::optional<Clip> clip = RenderClip(cat[i].name);
    ASSERT_TRUE(clip);
    const std::optional<Wav> w = DecodeOgg(Bytes(i));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->channels, clip->channels);
    EXPECT_EQ(w->rate, clip->rate);
    ASSERT_EQ(w->Frames(), clip->Frames());
    const auto channels = static_cast<std::size_t>(clip->channels);
    const std::size_t n = clip->Frames();
    const std::size_t window = static_cast<std::size_t>(clip->rate / 10);
    double signal = 0.0, noise = 0.0, edge = 0.0, worstLevel = 0.0;
    for (std::size_t c = 0; c < channels; ++c) {
      double wantWindow = 0.0, haveWindow = 0.0;
      for (std::size_t f = 0; f < n; ++f) {
        const double want = clip->samples[f * channels + c] / 32768.0;
        const double err = w->ch[c][f] - want;
        signal += want * want;
        noise += err * err;
        wantWindow += want * want;
        haveWindow += w->ch[c][f] * w->ch[c][f];
        if ((f + 1) % window == 0) {
          if (wantWindow > 1e-6 * static_cast<double>(window))  // windows of near silence say nothing
            worstLevel = std::max(worstLevel, std::abs(10.0 * std::log10(haveWindow / wantWindow)));
          wantWindow = haveWindow = 0.0;
        }
        if (f < 64 || f + 64 >= n) edge = std::max(edge, std::abs(err));
      }
    }
    EXPECT_LT(worstLevel, 1.5);  // dB, any tenth of a second
    if (cat[i].kind == ClipKind::Music) {
      EXPECT_GT(10.0 * std::log10(signal / std::max(noise, 1e-30)), 20.0);  // signal to codec noise, dB
      EXPECT_LT(edge, 0.05);
    }
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

TEST_F(SoundgenTest, EffectsShareOneLoudnessAndMusicSitsBelowThem) {
  const auto& cat = Catalogue();
  std::vector<double> effects;
  for (std::size_t i = 0; i < cat.size(); ++i) {
    if (cat[i].kind == ClipKind::Effect && cat[i].name != "sfx_se_reverse_attack")
      effects.push_back(StatsOf(i).loudestDb);
  }
  std::sort(effects.begin(), effects.end());
  const double median = effects[effects.size() / 2];
  for (std::size_t i = 0; i < cat.size(); ++i) {
    SCOPED_TRACE(cat[i].name);
    if (cat[i].kind == ClipKind::Effect && cat[i].name != "sfx_se_reverse_attack") {
      EXPECT_NEAR(StatsOf(i).loudestDb, median, 4.0);
    } else if (cat[i].kind == ClipKind::Music) {
      EXPECT_LT(StatsOf(i).rmsDb, median - 4.0);
    }
  }
  // The reflected-attack sound is played at volume 2: doubled, it must still fit and match the others.
  const Stats& reflect = StatsOf(IndexOf("sfx_se_reverse_attack"));
  EXPECT_LT(2.0 * reflect.peak[0], 0.95);
  EXPECT_NEAR(reflect.loudestDb + Db(2.0), median, 4.0);
}

TEST_F(SoundgenTest, RenderingIsRepeatable) {
  // Two renders in one process, and a variant family whose members must differ from each other.
  const std::optional<Clip> a = RenderClip("sfx_se_sword_01");
  const std::optional<Clip> b = RenderClip("sfx_se_sword_01");
  const std::optional<Clip> c = RenderClip("sfx_se_sword_02");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(EncodeWav(*a), EncodeWav(*b));
  EXPECT_NE(EncodeWav(*a), EncodeWav(*c));
  // The compressed form too: no clock, random serial or thread in the encoder's output.
  const std::optional<Clip> rain = RenderClip("sfx_se_ambient_rain");
  ASSERT_TRUE(rain);
  EXPECT_EQ(EncodeOgg(*rain), EncodeOgg(*rain));
}

// The build's generator ran in another process: its files must equal this render byte for byte, and the
// index must list every clip by its resource path.
TEST_F(SoundgenTest, BuildOutputMatchesAFreshRenderAndTheIndex) {
  const std::optional<fs::path> dir = AssetDir();
  if (!dir) GTEST_SKIP() << "PELLMOOR_ASSET_DIR is not set";
  const auto& cat = Catalogue();
  std::ifstream indexFile(*dir / "sound-index.txt");
  ASSERT_TRUE(indexFile) << "no sound index in " << dir->string();
  std::vector<std::string> index;
  for (std::string line; std::getline(indexFile, line);) index.push_back(line);
  ASSERT_EQ(index.size(), cat.size());
  for (std::size_t i = 0; i < cat.size(); ++i) {
    SCOPED_TRACE(cat[i].name);
    EXPECT_EQ(index[i], "Sounds/" + cat[i].name);
    const fs::path path = *dir / (index[i] + FileExtension(cat[i]));
    // Only one form on disk: the asset index must not have two files to choose from.
    EXPECT_FALSE(fs::exists(*dir / (index[i] + (ShipsAsOgg(cat[i]) ? ".wav" : ".ogg"))));
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in);
    std::vector<std::uint8_t> file(static_cast<std::size_t>(fs::file_size(path)));
    in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()));
    EXPECT_TRUE(file == Bytes(i));
  }
}

TEST(SoundgenWav, EncodesLittleEndianPcmAndClampsOverRange) {
  const Clip mono = MakeMono("t", 22050, {0.0, 1.0, -1.0, 2.0, -0.5}, false);
  const std::vector<std::uint8_t> b = EncodeWav(mono);
  ASSERT_EQ(b.size(), 44u + 10u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(Le(b, 4, 4), 46u);
  EXPECT_EQ(Le(b, 24, 4), 22050u);
  EXPECT_EQ(Le(b, 28, 4), 44100u);  // bytes per second
  EXPECT_EQ(Le(b, 40, 4), 10u);
  const std::vector<std::uint8_t> data(b.begin() + 44, b.end());
  const std::vector<std::uint8_t> want = {0x00, 0x00, 0xff, 0x7f, 0x01, 0x80, 0xff, 0x7f, 0x00, 0xc0};
  EXPECT_EQ(data, want);

  const Clip stereo = MakeStereo("s", 44100, {0.25, 0.5}, {-0.25, -0.5}, true);
  const std::optional<Wav> w = ParseWav(EncodeWav(stereo));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->channels, 2);
  EXPECT_EQ(w->rate, 44100);
  ASSERT_EQ(w->Frames(), 2u);
  EXPECT_NEAR(w->ch[0][1], 0.5, 1e-4);
  EXPECT_NEAR(w->ch[1][0], -0.25, 1e-4);
}

}  // namespace
}  // namespace pellmoor::soundgen
