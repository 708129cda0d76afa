/*
 * Lists the sounds by name, renders a name to samples and encodes those to file bytes; the
 * extension and the encoder both follow ShipsAsOgg, so they agree.
 */
#include "soundgen/Catalogue.h"

#include "soundgen/Effects.h"
#include "soundgen/Ogg.h"
#include "soundgen/Sequencer.h"

namespace pellmoor::soundgen {

// Built on the first call; later calls return the same list.
const std::vector<CatalogueEntry>& Catalogue() {
  static const std::vector<CatalogueEntry> list = [] {
    std::vector<CatalogueEntry> l;
    for (const EffectInfo& e : Effects()) {
      if (!e.loops) l.push_back({e.name, ClipKind::Effect});
    }
    // A second pass keeps loops after the one-shot effects.
    for (const EffectInfo& e : Effects()) {
      if (e.loops) l.push_back({e.name, ClipKind::Loop});
    }
    for (const SongSpec& s : Songs()) l.push_back({s.name, ClipKind::Music});
    return l;
  }();
  return list;
}

// Effects are tried first, so one hides a song of the same name; an unknown name gives nullopt.
std::optional<Clip> RenderClip(std::string_view name) {
  Clip clip;
  if (RenderEffect(name, clip)) return clip;
  for (const SongSpec& songSpec : Songs()) {
    if (songSpec.name != name) continue;
    const Song song = RenderSong(songSpec);
    return MakeStereo(songSpec.name, kMusicRate, song.left, song.right, true);
  }
  return std::nullopt;
}

// The match is exact: under another name, a non-music entry becomes WAV.
bool ShipsAsOgg(const CatalogueEntry& entry) {
  return entry.kind == ClipKind::Music || entry.name == "sfx_se_ambient_rain";
}

const char* FileExtension(const CatalogueEntry& entry) { return ShipsAsOgg(entry) ? ".ogg" : ".wav"; }

std::vector<std::uint8_t> EncodeFile(const CatalogueEntry& entry, const Clip& clip) {
  return ShipsAsOgg(entry) ? EncodeOgg(clip) : EncodeWav(clip);
}

}  // namespace pellmoor::soundgen
