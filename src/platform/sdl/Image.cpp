#include "platform/sdl/Image.h"

#include <SDL.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace pellmoor {

namespace {

// libpng reports a damaged file by a jump back to the reader with its message kept here.
struct PngReader {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  SDL_Surface* surface = nullptr;
  std::vector<png_bytep> rows;
  char message[200] = "damaged file";
  ~PngReader() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
  }
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
  std::snprintf(reader->message, sizeof reader->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

// Read straight into the screen's pixel format: the pictures need no second converted copy, and the
// whole image library (with its other formats' libraries) stays out of the process.
SDL_Surface* LoadPngSurface(const std::string& path, std::string& error) {
  const auto reader = std::make_unique<PngReader>();
  reader->file = std::fopen(path.c_str(), "rb");
  if (!reader->file) {
    error = path + ": cannot read the picture: " + std::strerror(errno);
    return nullptr;
  }
  reader->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, reader.get(), OnPngError, OnPngWarning);
  reader->info = reader->png ? png_create_info_struct(reader->png) : nullptr;
  if (!reader->png || !reader->info) {
    error = path + ": cannot read the picture: out of memory";
    return nullptr;
  }
  if (setjmp(png_jmpbuf(reader->png))) {
    if (reader->surface) SDL_FreeSurface(reader->surface);
    error = path + ": cannot read the picture: " + reader->message;
    return nullptr;
  }
  png_structp png = reader->png;
  png_infop info = reader->info;
  png_init_io(png, reader->file);
  png_read_info(png, info);
  const int type = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // only where the file has no alpha
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
  png_set_bgr(png);  // bytes B, G, R, A: ARGB in a little-endian word
#else
  png_set_swap_alpha(png);  // bytes A, R, G, B
#endif
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const auto width = static_cast<int>(png_get_image_width(png, info));
  const auto height = static_cast<int>(png_get_image_height(png, info));
  reader->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!reader->surface) {
    error = path + ": cannot hold the picture: " + SDL_GetError();
    return nullptr;
  }
  reader->rows.resize(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    reader->rows[static_cast<std::size_t>(y)] = static_cast<png_bytep>(reader->surface->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * reader->surface->pitch;
  png_read_image(png, reader->rows.data());
  png_read_end(png, nullptr);
  SDL_Surface* done = reader->surface;
  reader->surface = nullptr;
  return done;
}

bool LoadPng(const std::string& path, Image& out, std::string& error) {
  SDL_Surface* argb = LoadPngSurface(path, error);
  if (!argb) return false;
  out.width = argb->w;
  out.height = argb->h;
  out.rgba.resize(static_cast<std::size_t>(argb->w) * argb->h * 4);
  for (int y = 0; y < argb->h; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                            static_cast<std::ptrdiff_t>(y) * argb->pitch);
    std::uint8_t* o = &out.rgba[static_cast<std::size_t>(y) * argb->w * 4];
    for (int x = 0; x < argb->w; ++x, o += 4) {
      const std::uint32_t p = in[x];
      o[0] = static_cast<std::uint8_t>(p >> 16);
      o[1] = static_cast<std::uint8_t>(p >> 8);
      o[2] = static_cast<std::uint8_t>(p);
      o[3] = static_cast<std::uint8_t>(p >> 24);
    }
  }
  SDL_FreeSurface(argb);
  return true;
}

bool SavePng(const std::string& path, const Image& image, std::string& error) {
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  return SavePngRows(
      path, image.width, image.height,
      [&](int y, std::uint8_t* out) {
        std::memcpy(out, image.rgba.data() + static_cast<std::size_t>(y) * stride, stride);
      },
      error);
}

bool SavePngRows(const std::string& path, int width, int height,
                 const std::function<void(int, std::uint8_t*)>& row, std::string& error) {
  std::vector<std::uint8_t> line(static_cast<std::size_t>(width) * 4);
  // Screenshots are written at the fastest deflate level with one fixed row filter: the game's flat
  // colours pack almost as small as with the library's default search, in a fraction of the time.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = path + ": cannot write the PNG: " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = path + ": cannot write the PNG: out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    error = path + ": cannot write the PNG";
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    row(y, line.data());
    png_write_row(png, line.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(file) != 0) {
    error = path + ": cannot write the PNG: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace pellmoor
