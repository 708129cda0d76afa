// The game's fonts: Debian's DejaVu for Latin, Cyrillic, Vietnamese and Turkish, Noto Sans CJK for Korean,
// Japanese and Chinese. This table is the one place that knows their names and files.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Resources.h"

namespace pellmoor {

struct FontSpec {
  std::string name;
  std::string file;
  int face = 0;
};

// "latin" first, so that it is font id 0, the default.
const std::vector<FontSpec>& GameFonts();

// Registers every font of `table` in `resources`. False when a file is missing, with a message naming the
// font, the path and the package that provides it.
bool RegisterFonts(Resources& resources, const std::vector<FontSpec>& table, std::string& error);

}  // namespace pellmoor
