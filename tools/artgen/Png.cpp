/*
 * Turns an image into the bytes of a PNG file and puts them on disk. EncodePng filters the rows,
 * deflates them in one call and frames the result as chunks. WritePng encodes the picture, writes
 * it to a temporary file and renames that over the target. A zlib failure aborts the program,
 * while a disk failure comes back as false with a reason in `error`.
 */
#include "Png.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace pellmoor::artgen {

namespace {

// PNG integers start with the most significant byte: 13 goes out as 0, 0, 0, 13 on any host.
void Put32(std::vector<unsigned char>& out, uint32_t v) {
  out.push_back(uint8_t(v >> 24));
  out.push_back(uint8_t(v >> 16));
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

// The length counts the data alone, but the checksum covers type and data, so `start` is taken
// after the length and len + 4 bytes are summed.
void Chunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data, size_t len) {
  Put32(out, uint32_t(len));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + len);
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + start, uInt(len + 4));
  Put32(out, uint32_t(crc));
}

}  // namespace

std::vector<unsigned char> EncodePng(const Image& img) {
  const int w = img.Width(), h = img.Height();
  const size_t stride = size_t(w) * 4;
  // Each row gets the filter that leaves the smallest sum of bytes (the usual heuristic); pixel art
  // mostly picks Sub or Up and packs tightly.
  std::vector<unsigned char> raw;
  // The extra byte in each row holds its filter number.
  raw.reserve((stride + 1) * h);
  // `prev` starts as zeros because the format treats the row above the first as zero.
  std::vector<unsigned char> cur(stride), prev(stride, 0), cand(stride), best(stride);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Rgba p = img.Get(x, y);
      cur[size_t(x) * 4 + 0] = p.r;
      cur[size_t(x) * 4 + 1] = p.g;
      cur[size_t(x) * 4 + 2] = p.b;
      cur[size_t(x) * 4 + 3] = p.a;
    }
    unsigned bestFilter = 0;
    uint64_t bestSum = ~0ull;
    for (unsigned f = 0; f < 3; ++f) {
      uint64_t sum = 0;
      for (size_t i = 0; i < stride; ++i) {
        unsigned char left = i >= 4 ? cur[i - 4] : 0;
        // Differences wrap modulo 256, and a decoder's addition wraps back: 3 - 5 is stored as
        // 254.
        unsigned char v = f == 0 ? cur[i] : f == 1 ? uint8_t(cur[i] - left) : uint8_t(cur[i] - prev[i]);
        cand[i] = v;
        // A byte counts by its distance from zero in either direction, so 254 costs 2.
        sum += v < 128 ? v : 256 - v;
      }
      // On a tie the lower filter number stays. The buffer swapped into `cand` is rewritten in
      // full by the next filter.
      if (sum < bestSum) bestSum = sum, bestFilter = f, best.swap(cand);
    }
    raw.push_back(uint8_t(bestFilter));
    raw.insert(raw.end(), best.begin(), best.end());
    prev.swap(cur);
    cur.resize(stride);
  }
  uLongf zlen = compressBound(uLong(raw.size()));
  std::vector<unsigned char> z(zlen);
  if (compress2(z.data(), &zlen, raw.data(), uLong(raw.size()), 6) != Z_OK) {
    std::fprintf(stderr, "artgen: zlib could not compress a %dx%d picture\n", w, h);
    std::abort();
  }
  // compress2 has replaced the worst-case size in `zlen` with the real one.
  z.resize(zlen);

  std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  unsigned char ihdr[13];
  ihdr[0] = uint8_t(w >> 24), ihdr[1] = uint8_t(w >> 16), ihdr[2] = uint8_t(w >> 8), ihdr[3] = uint8_t(w);
  ihdr[4] = uint8_t(h >> 24), ihdr[5] = uint8_t(h >> 16), ihdr[6] = uint8_t(h >> 8), ihdr[7] = uint8_t(h);
  ihdr[8] = 8;   // bit depth
  ihdr[9] = 6;   // RGBA
  ihdr[10] = 0;  // deflate
  ihdr[11] = 0;  // adaptive filtering
  ihdr[12] = 0;  // no interlace
  Chunk(out, "IHDR", ihdr, sizeof ihdr);
  Chunk(out, "IDAT", z.data(), z.size());
  Chunk(out, "IEND", nullptr, 0);
  return out;
}

bool WritePng(const std::string& path, const Image& img, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  if (ec) {
    *error = "cannot create the folder of " + path + ": " + ec.message();
    return false;
  }
  std::vector<unsigned char> bytes = EncodePng(img);
  std::string tmp = path + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!f) {
      *error = "cannot write " + tmp;
      return false;
    }
  }
  // The stream's block has ended, so the file is closed before it is renamed.
  fs::rename(tmp, path, ec);
  if (ec) {
    *error = "cannot rename " + tmp + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace pellmoor::artgen
