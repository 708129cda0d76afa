/*
 * Turns a 16-bit clip into a complete Ogg Vorbis stream held in memory. EncodeOgg sets up the
 * libvorbis encoder and an Ogg stream numbered from the clip's name, writes the three header
 * packets, then feeds the samples in chunks. After each chunk the finished blocks become packets,
 * the packets fill pages, and Append copies the header and body of each page to the output. A
 * zero-length write ends the stream, and the last flush empties what is left.
 */
#include "soundgen/Ogg.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace pellmoor::soundgen {
namespace {

void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// FNV-1a of the name: a fixed serial keeps the file repeatable, a per-name one keeps streams apart.
int Serial(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
  // The mask clears the top bit, so the serial is never negative as an int.
  return static_cast<int>(h & 0x7fffffff);
}

}  // namespace

std::vector<std::uint8_t> EncodeOgg(const Clip& clip, float quality) {
  std::vector<std::uint8_t> out;
  // Tested before any libvorbis state exists, so this return has nothing to clear.
  if (clip.channels < 1 || clip.rate <= 0) return out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, clip.channels, clip.rate, quality) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "TITLE", clip.name.c_str());
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, Serial(clip.name));

  ogg_packet header, commentPacket, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentPacket);
  ogg_stream_packetin(&stream, &codebooks);
  ogg_page page;
  // The headers stand on pages of their own, so audio starts on a fresh page.
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  // Runs after every vorbis_analysis_wrote. One chunk may complete no block or several, hence the
  // nested loops, and pageout yields a page once enough packets have gathered.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) Append(out, page);
      }
    }
  };
  const auto channels = static_cast<std::size_t>(clip.channels);
  const std::size_t frames = clip.Frames();
  constexpr std::size_t kChunk = 4096;
  for (std::size_t at = 0; at < frames; at += kChunk) {
    const std::size_t n = std::min(kChunk, frames - at);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    // The clip interleaves its channels while libvorbis takes one array per channel: frame 5 of a
    // stereo clip is read from samples 10 and 11.
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t c = 0; c < channels; ++c)
        buffer[c][i] = static_cast<float>(clip.samples[(at + i) * channels + c]) / 32768.0f;
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    drain();
  }
  vorbis_analysis_wrote(&dsp, 0);  // the end: the last page's position is the exact length
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  // Cleared in reverse order of setup, because the block refers to the dsp state and the dsp state
  // to info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace pellmoor::soundgen
