// Pictures read from PNG files of every colour type land in the screen's pixel format with the colours
// and alpha the file holds; a missing or damaged file is a failure with a reason, never a picture.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/Image.h"

namespace pellmoor::test {
namespace {

namespace fs = std::filesystem;

// Writes a PNG of one colour type (3 pixels wide where the row bytes do not tell) from raw rows (as the type
// lays them out).
void WritePng(const std::string& path, int type, int depth, const std::vector<std::vector<png_byte>>& rows,
              const std::vector<png_color>& palette = {}, const std::vector<png_byte>& trns = {},
              bool interlaced = false, int filter = 0) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // A failed ASSERT returns from this helper alone; the calling test goes on and then fails at its
  // load.
  ASSERT_TRUE(f);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  // Zero leaves the choice of filter to libpng. PNG_FILTER_NONE is itself a non-zero mask, so
  // asking for no filtering still gets through this test.
  if (filter) png_set_filter(png, PNG_FILTER_TYPE_BASE, filter);
  // Width comes from the first row's bytes: 18 bytes at depth 16 are 9 samples, and 3 samples a
  // pixel in RGB give 3 pixels. Below 8 bits the last byte may be partly unused (2 bytes at depth
  // 4 could be 3 or 4 pixels), so the width is fixed there.
  const auto width = static_cast<png_uint_32>(type == PNG_COLOR_TYPE_PALETTE || depth < 8
                                                  ? 3
                                                  : rows[0].size() * 8 / depth /
                                                        (type == PNG_COLOR_TYPE_RGBA         ? 4
                                                         : type == PNG_COLOR_TYPE_RGB        ? 3
                                                         : type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                                             : 1));
  png_set_IHDR(png, info, width, static_cast<png_uint_32>(rows.size()), depth, type,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The palette and its alpha must be set before png_write_info, which writes both chunks ahead of
  // the pixel data.
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  // The alpha table may be shorter than the palette; PNG treats the entries past its end as
  // opaque.
  if (!trns.empty()) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
  png_write_info(png, info);
  std::vector<png_bytep> pointers;
  // These pointers borrow the caller's rows, which must stay in place until png_write_image
  // returns. The cast is there because libpng takes non-const row pointers.
  for (const auto& r : rows) pointers.push_back(const_cast<png_bytep>(r.data()));
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// Flattens a surface row by row from the top left, so pixel (x, y) lands at y * w + x. The cast
// needs four-byte pixels, and the row step uses the pitch, given in bytes, because a surface's
// rows may be padded beyond its width.
std::vector<std::uint32_t> Pixels(SDL_Surface* s) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      out.push_back(static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]);
  return out;
}

class PngReadTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test programs running side by side out of each other's
  // files.
  PngReadTest() {
    dir_ = fs::temp_directory_path() / ("pellmoor-pngread-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  ~PngReadTest() override { fs::remove_all(dir_); }
  // Only builds the path and creates nothing. The tests pass names without an extension, so a
  // loader has to recognise the picture by its content.
  std::string File(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(PngReadTest, EveryColourTypeBecomesTheScreensFormat) {
  // Top row: red, green, blue (half see-through where the type has alpha); bottom row: white, grey, black.
  struct Case {
    const char* name;
    int type, depth;
    std::vector<std::vector<png_byte>> rows;
    // Expected pixels as 0xAARRGGBB, the top row first.
    std::vector<std::uint32_t> want;
    std::vector<png_color> palette = {};
    // Alpha for the first palette entries; empty means no such chunk is written.
    std::vector<png_byte> trns = {};
    bool interlaced = false;
  };
  const std::vector<std::uint32_t> opaque = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                             0xFFFFFFFF, 0xFF808080, 0xFF000000};
  // The third pixel is blue with zero alpha and keeps its blue: colours are not multiplied by
  // alpha on the way in.
  const std::vector<std::uint32_t> alpha = {0x80FF0000, 0xFF00FF00, 0x000000FF,
                                            0xFFFFFFFF, 0xFF808080, 0xFF000000};
  const std::vector<std::uint32_t> grey = {0xFF000000, 0xFF808080, 0xFFFFFFFF,
                                           0xFFFFFFFF, 0xFF808080, 0xFF000000};
  // The 16-bit rows hold each sample high byte first, so 128, 0 is 0x8000 and comes out as 0x80.
  // The 4-bit rows pack two pixels in a byte: 0x08, 0xF0 is 0, 8, 15 and an unused half. There 8
  // of 15 widens to 0x88, not 0x80, which is why that case has its own expected list. The palette
  // case gives alpha for three of its six colours.
  const std::vector<Case> cases = {
      {"rgba",
       PNG_COLOR_TYPE_RGBA,
       8,
       {{255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 0},
        {255, 255, 255, 255, 128, 128, 128, 255, 0, 0, 0, 255}},
       alpha},
      {"rgb",
       PNG_COLOR_TYPE_RGB,
       8,
       {{255, 0, 0, 0, 255, 0, 0, 0, 255}, {255, 255, 255, 128, 128, 128, 0, 0, 0}},
       opaque},
      {"rgb16",
       PNG_COLOR_TYPE_RGB,
       16,
       {{255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 255, 255},
        {255, 255, 255, 255, 255, 255, 128, 0, 128, 0, 128, 0, 0, 0, 0, 0, 0, 0}},
       opaque},
      {"grey", PNG_COLOR_TYPE_GRAY, 8, {{0, 128, 255}, {255, 128, 0}}, grey},
      {"grey4",
       PNG_COLOR_TYPE_GRAY,
       4,
       {{0x08, 0xF0}, {0xF8, 0x00}},
       {0xFF000000, 0xFF888888, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF888888, 0xFF000000}},
      {"greyalpha",
       PNG_COLOR_TYPE_GRAY_ALPHA,
       8,
       {{0, 0, 128, 128, 255, 255}, {255, 255, 128, 255, 0, 255}},
       {0x00000000, 0x80808080, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF808080, 0xFF000000}},
      {"palette",
       PNG_COLOR_TYPE_PALETTE,
       8,
       {{0, 1, 2}, {3, 4, 5}},
       alpha,
       {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {128, 128, 128}, {0, 0, 0}},
       {128, 255, 0}},
      {"interlaced",
       PNG_COLOR_TYPE_RGB,
       8,
       {{255, 0, 0, 0, 255, 0, 0, 0, 255}, {255, 255, 255, 128, 128, 128, 0, 0, 0}},
       opaque,
       {},
       {},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = File(c.name);
    WritePng(path, c.type, c.depth, c.rows, c.palette, c.trns, c.interlaced);
    std::string error;
    SDL_Surface* s = LoadPngSurface(path, error);
    ASSERT_TRUE(s) << error;
    // Pixels reads the surface as 32-bit words, so its values mean what the table says only in
    // this format.
    EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(s->w, 3);
    EXPECT_EQ(s->h, 2);
    EXPECT_EQ(Pixels(s), c.want);
    // The surface belongs to the caller and is freed after the last read of its pixels.
    SDL_FreeSurface(s);

    // The screenshot side reads the same file as RGBA bytes.
    Image image;
    ASSERT_TRUE(LoadPng(path, image, error)) << error;
    const std::uint8_t* p = image.Pixel(0, 0);
    // The shift binds before the mask: 0x80FF0000 >> 16 & 0xFF is 0xFF, the red byte. The image
    // stores red first and alpha last.
    EXPECT_EQ(p[0], c.want[0] >> 16 & 0xFF);
    EXPECT_EQ(p[3], c.want[0] >> 24);
  }
}

// Every row filter an encoder may choose reads back to the same pixels, with and without alpha.
TEST_F(PngReadTest, EveryRowFilterReadsBackTheSamePixels) {
  // Several rows are needed because the up, average and Paeth filters predict a byte from the row
  // above as well.
  constexpr int kW = 9, kH = 6;
  // A fixed start makes the pixel noise the same on each run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  auto next = [&] {
    // Unsigned arithmetic wraps modulo 2^32 by definition. The top byte is taken because the low
    // bits of such a generator repeat after a short cycle.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<png_byte>(seed >> 24);
  };
  for (int channels : {3, 4}) {
    std::vector<std::vector<png_byte>> rows(kH, std::vector<png_byte>(kW * channels));
    std::vector<std::uint32_t> want;
    for (auto& row : rows)
      for (int x = 0; x < kW; ++x) {
        for (int c = 0; c < channels; ++c) row[x * channels + c] = next();
        const png_byte* q = &row[x * channels];
        // The fourth byte is read only with four channels; with three it would belong to the next
        // pixel, or lie past the row's end at the last one. Widening to unsigned first keeps a
        // byte of 128 or more from shifting into the sign bit.
        want.push_back((channels == 4 ? std::uint32_t{q[3]} : 0xFFu) << 24 | std::uint32_t{q[0]} << 16 |
                       std::uint32_t{q[1]} << 8 | q[2]);
      }
    // One mask at a time leaves libpng a single filter to use instead of a set to pick from.
    for (int filter : {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH}) {
      SCOPED_TRACE(std::to_string(channels) + " channels, filter " + std::to_string(filter));
      const std::string path = File("filtered");
      WritePng(path, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, 8, rows, {}, {}, false,
               filter);
      std::string error;
      SDL_Surface* s = LoadPngSurface(path, error);
      ASSERT_TRUE(s) << error;
      ASSERT_EQ(s->w, kW);
      EXPECT_EQ(Pixels(s), want);
      SDL_FreeSurface(s);
    }
  }
}

TEST_F(PngReadTest, AMissingOrDamagedFileIsAFailureWithItsReason) {
  WritePng(File("good"), PNG_COLOR_TYPE_RGB, 8,
           {{255, 0, 0, 0, 255, 0, 0, 0, 255}, {255, 255, 255, 128, 128, 128, 0, 0, 0}});
  std::ifstream in(File("good"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string flipped = bytes;
  // The file ends with a 12-byte IEND chunk, preceded by the pixel chunk's 4-byte checksum, so the
  // twentieth byte from the end still lies in that chunk's data. XOR with a non-zero value is
  // certain to change it, and the file keeps its length.
  flipped[bytes.size() - 20] = static_cast<char>(flipped[bytes.size() - 20] ^ 0x5A);  // inside the pixel data
  const std::vector<std::pair<const char*, std::string>> files = {
      {"empty", ""},
      {"text", "not a picture at all"},
      {"truncated", bytes.substr(0, bytes.size() / 2)},
      {"flipped", flipped},
  };
  for (const auto& [name, content] : files) {
    SCOPED_TRACE(name);
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the loaders open the file.
    std::ofstream(File(name), std::ios::binary) << content;
    std::string error;
    EXPECT_EQ(LoadPngSurface(File(name), error), nullptr);
    // The reason must name the whole path of the file that failed.
    EXPECT_NE(error.find(File(name)), std::string::npos) << error;
    Image image;
    EXPECT_FALSE(LoadPng(File(name), image, error));
  }
  // A fresh string, so that a message left by the earlier files cannot satisfy the check below.
  std::string error;
  EXPECT_EQ(LoadPngSurface(File("missing"), error), nullptr);
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

}  // namespace
}  // namespace pellmoor::test
