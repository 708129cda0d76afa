// A picture file as the game reads it: whatever the bytes, the read gives a picture of the size its header
// names in the screen's format, or a failure with a reason; never a crash or a read outside the file.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "platform/sdl/Image.h"

using namespace pellmoor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    fuzz::SilenceLog();
    return (std::filesystem::temp_directory_path() / ("pellmoor-fuzz-picture-" + std::to_string(::getpid())))
        .string();
  }();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::string error;
  if (SDL_Surface* s = LoadPngSurface(path, error)) {
    if (s->w <= 0 || s->h <= 0 || s->format->format != SDL_PIXELFORMAT_ARGB8888) __builtin_trap();
    // Every pixel is readable (a sanitized build reports a read past the picture).
    volatile std::uint32_t sum = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        sum = sum + static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_FreeSurface(s);
  } else if (error.empty()) {
    __builtin_trap();  // a failure always says why
  }
  return 0;
}
