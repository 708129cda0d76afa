// Every clip the game's sound manager loads from the "Sounds" folder, by the name its callers use.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "soundgen/Wav.h"

namespace pellmoor::soundgen {

enum class ClipKind { Effect, Loop, Music };

struct CatalogueEntry {
  std::string name;
  ClipKind kind;
};

// Effects first, then the loops, then the music, each in a fixed order.
const std::vector<CatalogueEntry>& Catalogue();

// The folder of the asset tree the clips live in; a clip's resource path is folder + "/" + name.
constexpr std::string_view kSoundFolder = "Sounds";

std::optional<Clip> RenderClip(std::string_view name);

// Music and the rain ambience are long loops: they ship as Ogg Vorbis, the rest as WAV.
bool ShipsAsOgg(const CatalogueEntry& entry);
// The file extension a clip ships with (".ogg" or ".wav") and its bytes in that form.
const char* FileExtension(const CatalogueEntry& entry);
std::vector<std::uint8_t> EncodeFile(const CatalogueEntry& entry, const Clip& clip);

}  // namespace pellmoor::soundgen
