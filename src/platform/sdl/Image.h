// RGBA images read from and written to PNG files, for screenshots and their comparison in tests.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Surface;

namespace pellmoor {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
  const std::uint8_t* Pixel(int x, int y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

// A PNG file of any colour type as a 32-bit surface in the screen's format (SDL_PIXELFORMAT_ARGB8888,
// opaque where the file has no alpha); null with a reason when it is missing or damaged.
SDL_Surface* LoadPngSurface(const std::string& path, std::string& error);

// False with a reason when the file is missing or not an image.
bool LoadPng(const std::string& path, Image& out, std::string& error);
bool SavePng(const std::string& path, const Image& image, std::string& error);
// Writes a width x height RGBA PNG whose rows `row(y, out)` fills one at a time (out: width * 4 bytes),
// so that a picture held in another pixel format needs no whole converted copy.
bool SavePngRows(const std::string& path, int width, int height,
                 const std::function<void(int, std::uint8_t*)>& row, std::string& error);

}  // namespace pellmoor
