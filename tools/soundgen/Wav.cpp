/*
 * Converts floating-point signals to 16-bit clips, interleaving stereo, and serialises a clip as a
 * 44-byte header followed by its samples, appended through the little-endian Put helpers.
 */
#include "soundgen/Wav.h"

#include <algorithm>
#include <cmath>

namespace pellmoor::soundgen {
namespace {

// Clamps before the cast, since converting an out-of-range double to int16_t is undefined. The
// scale is symmetric: -1 gives -32767, and 0.5 gives 16383.5, rounded to 16384.
std::int16_t ToPcm(double x) {
  const double v = std::round(std::clamp(x, -1.0, 1.0) * 32767.0);
  return static_cast<std::int16_t>(v);
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// Copies exactly four characters and no terminator, hence the padding space in "fmt ".
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

Clip MakeMono(std::string name, int rate, const Signal& s, bool loops) {
  Clip c{std::move(name), rate, 1, loops, {}};
  c.samples.reserve(s.size());
  for (double x : s) c.samples.push_back(ToPcm(x));
  return c;
}

Clip MakeStereo(std::string name, int rate, const Signal& left, const Signal& right, bool loops) {
  Clip c{std::move(name), rate, 2, loops, {}};
  // The shorter channel sets the length; the other's extra samples are dropped.
  const std::size_t n = std::min(left.size(), right.size());
  c.samples.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    c.samples.push_back(ToPcm(left[i]));
    c.samples.push_back(ToPcm(right[i]));
  }
  return c;
}

std::vector<std::uint8_t> EncodeWav(const Clip& clip) {
  const auto channels = static_cast<std::uint32_t>(clip.channels);
  const auto rate = static_cast<std::uint32_t>(clip.rate);
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts the bytes after this field: 100 stereo frames hold 400, giving 436.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, channels);
  Put32(out, rate);
  Put32(out, rate * channels * 2);
  Put16(out, channels * 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  // The cast keeps the two's-complement bits: -2 becomes 0xFFFE, stored as FE FF.
  for (std::int16_t s : clip.samples) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace pellmoor::soundgen
