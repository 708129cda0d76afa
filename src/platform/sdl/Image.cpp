/*
 * Reads PNG files into ARGB surfaces or RGBA byte images, and writes RGBA rows as PNG.
 * LoadPngSurface first offers the whole file to ReadPlainPng, which finishes it, reports damage or
 * declines; a declined file is opened again and read by libpng. LoadPng unpacks that surface into
 * bytes, and SavePng feeds its rows to SavePngRows. libpng reports errors by a long jump, so
 * whatever must be released afterwards has to be within reach of the setjmp branch.
 */
#include "platform/sdl/Image.h"

#include <SDL.h>
#include <libdeflate.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace pellmoor {

namespace {

// libpng reports a damaged file by a jump back to the reader with its message kept here.
struct PngReader {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Not released by the destructor: LoadPngSurface frees it after an error or hands it to its
  // caller.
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
  // The text is cut to 199 characters and copied, so it is still there after the jump.
  std::snprintf(reader->message, sizeof reader->message, "%s", message);
  // libpng requires that its error handler does not return.
  png_longjmp(png, 1);
}

// Without a handler of its own, libpng would print warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

std::uint32_t BigEndian32(const unsigned char* p) {
  // Each byte is widened before its shift, since a byte of 128 or more shifted by 24 would
  // overflow a signed int. The bytes 0, 0, 1, 0 give 256.
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Picks whichever of left, up and corner lies nearest to a + b - c. With 10, 20 and 15 the
// estimate is 15, so the corner wins. Ties go to left, then up, and that order is part of the PNG
// format: another would decode wrong pixels.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

enum class Fast { kDone, kNotMine, kDamaged };

// The game's own pictures (8-bit RGB or RGBA, not interlaced) are read here: zlib's inflate spent most
// of a large flat picture's time copying its long repeats, which libdeflate does several times faster.
// Any other kind of file is left to libpng.
Fast ReadPlainPng(const std::string& bytes, SDL_Surface*& out, std::string& why) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The 25 bytes after the signature are the IHDR chunk: length, type, 13 bytes of data and a CRC.
  // This makes every fixed offset up to p[28] below safe to read.
  if (n < 8 + 25 || std::memcmp(p, kSignature, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0)
    return Fast::kNotMine;
  const std::uint32_t width = BigEndian32(p + 16), height = BigEndian32(p + 20);
  const int depth = p[24], type = p[25], interlace = p[28];
  // Colour type 2 is RGB and 6 is RGBA. Bytes 26 and 27 are the compression and filter methods,
  // for which PNG defines only 0.
  if (depth != 8 || (type != 2 && type != 6) || interlace != 0 || p[26] != 0 || p[27] != 0)
    return Fast::kNotMine;
  // The limit keeps the unpacked buffer to about 1 GiB at most: 16384 rows of 65537 bytes. Larger
  // pictures go to libpng.
  if (width == 0 || height == 0 || width > 16384 || height > 16384) return Fast::kNotMine;
  const int channels = type == 6 ? 4 : 3;
  std::string data;
  bool ended = false;
  for (std::size_t at = 8; at + 12 <= n;) {
    const std::uint32_t length = BigEndian32(p + at);
    // The loop condition guarantees 12 bytes for length, type and CRC, so the subtraction cannot
    // wrap. Adding length to the position instead could overflow where size_t has 32 bits.
    if (length > n - at - 12) {
      why = "a chunk runs past the end of the file";
      return Fast::kDamaged;
    }
    const unsigned char* tag = p + at + 4;
    const std::uint32_t crc = BigEndian32(p + at + 8 + length);
    // The CRC covers the four type bytes and the data, but not the length field.
    if (libdeflate_crc32(0, tag, length + 4) != crc) {
      // Bit 0x20 makes the first letter lower case, which marks a chunk a reader may ignore: 't'
      // has it, 'I' does not.
      if (tag[0] & 0x20) {  // a damaged note beside the picture is passed over, as libpng does
        at += 12 + length;
        continue;
      }
      why = std::string(reinterpret_cast<const char*>(tag), 4) + ": CRC error";
      return Fast::kDamaged;
    }
    if (std::memcmp(tag, "IDAT", 4) == 0) {
      // All IDAT chunks form one zlib stream that may be cut at any byte, so they are joined
      // before unpacking.
      data.append(reinterpret_cast<const char*>(tag + 4), length);
    } else if (std::memcmp(tag, "IEND", 4) == 0) {
      ended = true;
      break;
    } else {
      // A critical chunk this reader does not know (a palette, say), or a note that changes the colours
      // libpng gives: the file is libpng's.
      const bool critical = (tag[0] & 0x20) == 0 && std::memcmp(tag, "IHDR", 4) != 0;
      const bool colours = std::memcmp(tag, "gAMA", 4) == 0 || std::memcmp(tag, "iCCP", 4) == 0 ||
                           std::memcmp(tag, "sRGB", 4) == 0 || std::memcmp(tag, "tRNS", 4) == 0;
      if (critical || colours) return Fast::kNotMine;
    }
    at += 12 + length;
  }
  if (!ended || data.empty()) {
    why = ended ? "no picture data" : "the file ends early";
    return Fast::kDamaged;
  }
  const std::size_t stride = static_cast<std::size_t>(width) * channels;
  // Each row is preceded by one byte naming its filter, so an RGB row of 100 pixels takes 301
  // bytes.
  std::vector<unsigned char> raw((stride + 1) * height);
  libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
  if (!inflater) {
    why = "out of memory";
    return Fast::kDamaged;
  }
  // With a null last argument the data must unpack to exactly raw.size() bytes, so a stream that
  // is too short fails as well.
  const libdeflate_result result =
      libdeflate_zlib_decompress(inflater, data.data(), data.size(), raw.data(), raw.size(), nullptr);
  libdeflate_free_decompressor(inflater);
  if (result != LIBDEFLATE_SUCCESS) {
    why = "the picture data is damaged";
    return Fast::kDamaged;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), static_cast<int>(height),
                                                        32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    why = std::string("cannot hold the picture: ") + SDL_GetError();
    return Fast::kDamaged;
  }
  // The distance in bytes to the same channel of the pixel on the left, which the filters below
  // work with.
  const int bpp = channels;
  unsigned char* previous = nullptr;
  for (std::uint32_t y = 0; y < height; ++y) {
    unsigned char* row = raw.data() + y * (stride + 1);
    const int filter = row[0];
    unsigned char* line = row + 1;
    switch (filter) {
      case 0:
        break;
      case 1:
        // Runs from left to right because each byte needs its left neighbour already restored. The
        // first pixel has none and stays as it is. Sums wrap at 256, as PNG defines: 250 + 10
        // gives 4.
        for (std::size_t i = bpp; i < stride; ++i)
          line[i] = static_cast<unsigned char>(line[i] + line[i - bpp]);
        break;
      case 2:
        // The row above the first counts as zeros, so there is nothing to add.
        if (previous)
          for (std::size_t i = 0; i < stride; ++i)
            line[i] = static_cast<unsigned char>(line[i] + previous[i]);
        break;
      case 3:
        for (std::size_t i = 0; i < stride; ++i) {
          const int left = i >= static_cast<std::size_t>(bpp) ? line[i - bpp] : 0;
          const int up = previous ? previous[i] : 0;
          // The sum is made in int, so its carry is kept: 255 and 254 average to 254.
          line[i] = static_cast<unsigned char>(line[i] + ((left + up) >> 1));
        }
        break;
      case 4:
        for (std::size_t i = 0; i < stride; ++i) {
          const bool hasLeft = i >= static_cast<std::size_t>(bpp);
          const int left = hasLeft ? line[i - bpp] : 0;
          const int up = previous ? previous[i] : 0;
          const int corner = previous && hasLeft ? previous[i - bpp] : 0;
          // In the first row up and corner are 0, and Paeth then returns left.
          line[i] = static_cast<unsigned char>(line[i] + Paeth(left, up, corner));
        }
        break;
      default:
        // The surface exists by now and out has not been set, so this exit has to free it.
        SDL_FreeSurface(surface);
        why = "a row has an unknown filter";
        return Fast::kDamaged;
    }
    // Rows are found by the pitch, as a surface may pad them beyond width * 4 bytes.
    auto* to = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(surface->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * surface->pitch);
    // One loop per layout, so that each is a plain one the compiler can widen.
    if (channels == 4) {
      for (std::uint32_t x = 0; x < width; ++x) {
        const unsigned char* q = line + static_cast<std::size_t>(x) * 4;
        // The file's R, G, B, A bytes become one ARGB word: 11 22 33 80 in hex gives 0x80112233.
        to[x] = std::uint32_t{q[3]} << 24 | std::uint32_t{q[0]} << 16 | std::uint32_t{q[1]} << 8 | q[2];
      }
    } else {
      for (std::uint32_t x = 0; x < width; ++x) {
        const unsigned char* q = line + static_cast<std::size_t>(x) * 3;
        to[x] = 0xFF000000u | std::uint32_t{q[0]} << 16 | std::uint32_t{q[1]} << 8 | q[2];
      }
    }
    // Points at the restored row, not the filtered one, because the next row's filters add to the
    // final bytes.
    previous = line;
  }
  out = surface;
  return Fast::kDone;
}

// Read straight into the screen's pixel format: the pictures need no second converted copy, and the
// whole image library (with its other formats' libraries) stays out of the process.
SDL_Surface* LoadPngSurface(const std::string& path, std::string& error) {
  {
    // The block frees the stream and the file's bytes before libpng starts on the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = path + ": cannot read the picture: " + std::strerror(errno);
      return nullptr;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SDL_Surface* surface = nullptr;
    std::string why;
    switch (ReadPlainPng(bytes, surface, why)) {
      case Fast::kDone:
        return surface;
      case Fast::kDamaged:
        error = path + ": cannot read the picture: " + why;
        return nullptr;
      case Fast::kNotMine:
        break;
    }
  }
  // Kept on the heap because locals changed after setjmp have no certain value once a jump comes
  // back, while the fields of this object do.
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
  // Errors libpng raises from here on come back to this branch. The reader's destructor then
  // closes the file and frees libpng's structures.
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
  // These steps bring every colour type to four channels of 8 bits, the layout of the surface's
  // rows: palettes and grey become RGB, a tRNS chunk becomes alpha, and 16-bit samples are cut to
  // 8.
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
  // Applies the transformations to info. It has to follow all of them and come before the rows are
  // read.
  png_read_update_info(png, info);
  const auto width = static_cast<int>(png_get_image_width(png, info));
  const auto height = static_cast<int>(png_get_image_height(png, info));
  reader->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!reader->surface) {
    error = path + ": cannot hold the picture: " + SDL_GetError();
    return nullptr;
  }
  reader->rows.resize(static_cast<std::size_t>(height));
  // The row pointers lead straight into the surface, so libpng decodes in place without a second
  // buffer.
  for (int y = 0; y < height; ++y)
    reader->rows[static_cast<std::size_t>(y)] = static_cast<png_bytep>(reader->surface->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * reader->surface->pitch;
  png_read_image(png, reader->rows.data());
  png_read_end(png, nullptr);
  // The caller now owns the surface and must free it with SDL_FreeSurface, as LoadPng does.
  SDL_Surface* done = reader->surface;
  reader->surface = nullptr;
  return done;
}

bool LoadPng(const std::string& path, Image& out, std::string& error) {
  SDL_Surface* argb = LoadPngSurface(path, error);
  if (!argb) return false;
  out.width = argb->w;
  out.height = argb->h;
  // The image is packed without padding, so its rows are width * 4 bytes apart while the surface's
  // are pitch bytes apart.
  out.rgba.resize(static_cast<std::size_t>(argb->w) * argb->h * 4);
  for (int y = 0; y < argb->h; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                            static_cast<std::ptrdiff_t>(y) * argb->pitch);
    std::uint8_t* o = &out.rgba[static_cast<std::size_t>(y) * argb->w * 4];
    for (int x = 0; x < argb->w; ++x, o += 4) {
      const std::uint32_t p = in[x];
      // Shifts take the channels out of the word, so the result is the same on either byte order.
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
        // Relies on image.rgba holding width * height * 4 bytes; nothing here checks it.
        std::memcpy(out, image.rgba.data() + static_cast<std::size_t>(y) * stride, stride);
      },
      error);
}

bool SavePngRows(const std::string& path, int width, int height,
                 const std::function<void(int, std::uint8_t*)>& row, std::string& error) {
  // One buffer serves every row. The callback is called from the top row down and must fill all
  // width * 4 bytes, or what the previous row left there is written again. It is created before
  // setjmp, so the error branch still destroys it normally.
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
  // png, info and file are not changed after this point, so their values can be relied on after a
  // jump.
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
  // Closing writes out what stdio still holds, so a full disk may show up only here.
  if (std::fclose(file) != 0) {
    error = path + ": cannot write the PNG: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace pellmoor
