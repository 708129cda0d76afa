// Writes every sound and music clip of the game under <asset dir>/Sounds, and the list of
// their resource paths to <asset dir>/sound-index.txt. Effects are WAV; music and the ambience, long
// loops, are Ogg Vorbis.
//
//   pellmoor_soundgen --out DIR [--report]
//   pellmoor_soundgen --score NAME     prints the composed melody of a music track
//
// A file is rewritten only when its bytes change, so a rebuild leaves unchanged clips (and their times)
// alone. --report prints the peak and loudness of every clip.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "soundgen/Catalogue.h"
#include "soundgen/Sequencer.h"

namespace fs = std::filesystem;
using namespace pellmoor::soundgen;

namespace {

bool SameContent(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::error_code ec;
  if (!fs::exists(path, ec) || fs::file_size(path, ec) != bytes.size()) return false;
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return old.size() == bytes.size() &&
         std::equal(old.begin(), old.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

bool WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  if (SameContent(path, bytes)) return true;
  const fs::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);  // replaces in one step: a reader never sees half a file
  return !ec;
}

const char* KindName(ClipKind k) {
  return k == ClipKind::Effect ? "effect" : k == ClipKind::Loop ? "loop" : "music";
}

void Report(const Clip& clip, ClipKind kind) {
  Signal left, right;
  for (std::size_t i = 0; i < clip.samples.size(); i += static_cast<std::size_t>(clip.channels)) {
    left.push_back(clip.samples[i] / 32768.0);
    right.push_back(clip.samples[i + static_cast<std::size_t>(clip.channels) - 1] / 32768.0);
  }
  const Level l = clip.channels == 2 ? MeasureStereo(left, right, clip.rate) : Measure(left, clip.rate);
  std::printf("%-36s %-6s %6.2fs %dch  peak %6.1f dBFS  rms %6.1f dBFS  loudest 50ms %6.1f dBFS\n",
              clip.name.c_str(), KindName(kind), clip.Seconds(), clip.channels, GainToDb(l.peak),
              GainToDb(l.rms), GainToDb(l.shortRms));
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out;
  bool report = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--score" && i + 1 < argc) {
      const std::string name = argv[++i];
      for (const SongSpec& songSpec : Songs()) {
        if (songSpec.name == name) {
          std::fputs(ScoreText(songSpec).c_str(), stdout);
          return 0;
        }
      }
      std::fprintf(stderr, "pellmoor_soundgen: no music track named '%s'\n", name.c_str());
      return 1;
    } else if (a == "--report") {
      report = true;
    } else {
      std::fprintf(stderr,
                   "pellmoor_soundgen: unknown argument '%s'\n"
                   "usage: pellmoor_soundgen --out DIR [--report] | --score NAME\n",
                   a.c_str());
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "pellmoor_soundgen: --out DIR is required\n");
    return 2;
  }
  const fs::path folder = out / std::string(kSoundFolder);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "pellmoor_soundgen: cannot create %s: %s\n", folder.string().c_str(),
                 ec.message().c_str());
    return 1;
  }
  // Clips are independent, so they render on several threads; each is deterministic on its own and the
  // files are written in catalogue order afterwards.
  const std::vector<CatalogueEntry>& catalogue = Catalogue();
  std::vector<std::optional<Clip>> clips(catalogue.size());
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t i = next++; i < catalogue.size(); i = next++) clips[i] = RenderClip(catalogue[i].name);
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();

  std::string index;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < catalogue.size(); ++i) {
    const CatalogueEntry& e = catalogue[i];
    const std::optional<Clip>& clip = clips[i];
    if (!clip) {
      std::fprintf(stderr, "pellmoor_soundgen: no recipe for %s\n", e.name.c_str());
      return 1;
    }
    const std::vector<std::uint8_t> encoded = EncodeFile(e, *clip);
    if (encoded.empty()) {
      std::fprintf(stderr, "pellmoor_soundgen: %s cannot be encoded\n", e.name.c_str());
      return 1;
    }
    const fs::path file = folder / (e.name + FileExtension(e));
    if (!WriteFile(file, encoded)) {
      std::fprintf(stderr, "pellmoor_soundgen: cannot write %s\n", file.string().c_str());
      return 1;
    }
    // A clip that changed form leaves no file of its old form behind: the asset index would see two
    // files for one sound and could pick either.
    const fs::path other = folder / (e.name + (ShipsAsOgg(e) ? ".wav" : ".ogg"));
    fs::remove(other, ec);
    bytes += encoded.size();
    index += std::string(kSoundFolder) + "/" + e.name + "\n";
    if (report) Report(*clip, e.kind);
  }
  const std::vector<std::uint8_t> indexBytes(index.begin(), index.end());
  if (!WriteFile(out / "sound-index.txt", indexBytes)) {
    std::fprintf(stderr, "pellmoor_soundgen: cannot write the sound index\n");
    return 1;
  }
  std::printf("pellmoor_soundgen: %zu clips, %.1f MB in %s\n", Catalogue().size(), bytes / 1048576.0,
              folder.string().c_str());
  return 0;
}
