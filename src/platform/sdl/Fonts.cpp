/*
 * Lists the game's font files and registers them. RegisterFonts walks its table twice, checking
 * every file before it adds the first font, so a missing file leaves the resources as they were.
 */
#include "platform/sdl/Fonts.h"

#include <filesystem>

namespace pellmoor {
namespace {
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kNoto = "/usr/share/fonts/opentype/noto/";
}  // namespace

const std::vector<FontSpec>& GameFonts() {
  // Built on the first call and kept for the rest of the run.
  static const std::vector<FontSpec> table = [] {
    const std::string dejavu = kDejaVu, noto = kNoto;
    const std::string regular = noto + "NotoSansCJK-Regular.ttc", bold = noto + "NotoSansCJK-Bold.ttc";
    // The collections hold one face per region: 0 Japanese, 1 Korean, 2 simplified and 3 traditional
    // Chinese. Every face covers Hangul, kana and Han; they differ in the shapes of shared characters.
    return std::vector<FontSpec>{
        {"latin", dejavu + "DejaVuSans.ttf", 0},
        {"latin-bold", dejavu + "DejaVuSans-Bold.ttf", 0},
        {"cjk-jp", regular, 0},
        {"cjk-kr", regular, 1},
        {"cjk-sc", regular, 2},
        {"cjk-tc", regular, 3},
        {"cjk-jp-bold", bold, 0},
        {"cjk-kr-bold", bold, 1},
        {"cjk-sc-bold", bold, 2},
        {"cjk-tc-bold", bold, 3},
    };
  }();
  return table;
}

bool RegisterFonts(Resources& resources, const std::vector<FontSpec>& table, std::string& error) {
  for (const FontSpec& f : table) {
    std::error_code ec;
    // With an error code passed in, a path that cannot be examined counts as missing and does not
    // throw.
    if (!std::filesystem::is_regular_file(f.file, ec)) {
      // The package hint depends on the folder in the path; a font from elsewhere gets the plain
      // message.
      const bool noto = f.file.find("/noto/") != std::string::npos;
      const bool dejavu = f.file.find("/dejavu/") != std::string::npos;
      error = "font '" + f.name + "' is missing: " + f.file + " is not a readable file";
      if (noto) error += " (install the Debian package fonts-noto-cjk)";
      if (dejavu) error += " (install the Debian package fonts-dejavu-core)";
      return false;
    }
  }
  // Added in table order, on which the first entry's font id depends.
  for (const FontSpec& f : table) resources.AddFont({f.name, f.file, f.face});
  return true;
}

}  // namespace pellmoor
