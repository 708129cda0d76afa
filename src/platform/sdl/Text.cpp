/*
 * Turns UTF-8 runs into positioned pieces of text and draws them through SDL, or copies them into
 * an off-screen picture. Draw and Measure both call Layout, which decodes the text, gives each
 * character a font, splits lines and leaves the result in lines_ and segments_. Those buffers are
 * shared, so a result holds only until the next Layout. Draw then asks Texture for the rendered
 * piece and tints it as shadow, outline and text. Opened faces, mapped files and rendered pieces
 * stay in maps owned by the renderer object.
 */
#include "platform/sdl/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace pellmoor {
namespace {

// Packs the three values into separate bit fields, so outline must stay below 256. Font 2 at size
// 24 with outline 1 gives 0x200001801.
std::uint64_t FontKey(FontId id, int size, int outline) {
  return (static_cast<std::uint64_t>(id) << 32) | (static_cast<std::uint64_t>(size) << 8) |
         static_cast<std::uint64_t>(outline);
}

// Rounds to whole pixels, so 23.5 becomes 24. The clamp keeps zero and negative sizes away from
// the font library and bounds the memory one glyph can take.
int PixelSize(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, 512); }

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); }

// The length test comes first because the subtraction would wrap around for a tail longer than the
// string.
bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

// Appends to `out` without clearing it. The lead byte gives the length and the first bits, and
// each following byte adds six more: E2 82 AC starts with 2, grows to 0x82 and ends as U+20AC.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    int len = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      len = 1;
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    }
    // A stray continuation byte leaves len at 0 and fails here. The bound also keeps the loop
    // below from reading past the end when a sequence is cut short.
    bool ok = len > 0 && i + static_cast<std::size_t>(len) <= n;
    for (int k = 1; ok && k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so a good character after a broken lead byte survives: E2 41
      // gives U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
}

// The reverse of DecodeUtf8 for one character: U+00E9 becomes C3 A9. It checks nothing, so the
// value has to be a valid code point already.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsBreakAnywhere(char32_t cp) {
  // Korean puts spaces between its words, so Hangul breaks at them as Latin does.
  const bool hangul = (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) ||
                      (cp >= 0xA960 && cp <= 0xA97F) || (cp >= 0xAC00 && cp <= 0xD7FF);
  // This must come before the wide range below, since 0x3130 to 0x318F lies inside 0x2E80 to
  // 0x9FFF and would otherwise count as breakable.
  if (hangul) return false;
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
         (cp >= 0x20000 && cp <= 0x3FFFF);
}

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
  glyphs_.reserve(256);
  segments_.reserve(32);
  lines_.reserve(16);
}

// Fonts are closed before the files are unmapped because an open face still reads from its
// mapping. The SDL renderer and the font library must still be running at this point, as textures
// and faces are released through them.
TextRenderer::~TextRenderer() {
  for (auto& [key, c] : cache_) {
    if (c.texture) SDL_DestroyTexture(c.texture);
    if (c.surface) SDL_FreeSurface(c.surface);
  }
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  for (auto& [path, m] : files_)
    if (m.data) munmap(m.data, m.size);
}

// Opening a face through a file makes the font library seek and read the file in small steps, and each
// size opens it anew: a menu's first frame made some 12,000 seeks. A mapping reads each file once, and
// only the parts the glyphs use (a large CJK collection stays mostly on disk).
const TextRenderer::MappedFile* TextRenderer::Mapped(const std::string& path) {
  // The entry is made before the file is opened, so a path that fails stays in the map with null
  // data and is not tried again. Pointers to entries survive later insertions, as unordered_map
  // does not move its elements.
  auto [it, fresh] = files_.try_emplace(path);
  if (fresh) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0) {
      void* data = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (data != MAP_FAILED) it->second = {data, static_cast<std::size_t>(st.st_size)};
    }
    // The mapping stays valid after its descriptor is closed.
    if (fd >= 0) close(fd);
  }
  return it->second.data ? &it->second : nullptr;
}

// Opens a face once for each font, size and outline. When the face fails, the default font 0 is
// returned in the same size and outline; font 0 has no fallback of its own, which ends the
// recursion. The result is null without resources or for an id out of range.
TTF_Font* TextRenderer::Font(FontId id, int size, int outline) {
  const std::uint64_t key = FontKey(id, size, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    // A font that failed to open shows its text in the default font.
    return it->second ? it->second : (id != 0 ? Font(0, size, outline) : nullptr);
  }
  if (!resources_ || id >= resources_->FontCount()) return nullptr;
  const FontInfo& info = resources_->Font(id);
  TTF_Font* f = nullptr;
  // The argument 1 lets the library free the RWops together with the font. The bytes behind it
  // still belong to files_ and must outlive the face.
  if (const MappedFile* m = Mapped(info.file))
    f = TTF_OpenFontIndexRW(SDL_RWFromConstMem(m->data, static_cast<int>(m->size)), 1, size, info.face);
  else  // unmappable: the library reports what is wrong with the file
    f = TTF_OpenFontIndex(info.file.c_str(), size, info.face);
  // A null is stored too, so a face that failed is answered from the map next time instead of
  // being opened again.
  fonts_.emplace(key, f);
  if (!f) {
    // Each new size or outline of a broken font comes through here, but the error is logged once
    // per font.
    if (!failedFonts_[id]) {
      log::Error("font '" + info.name + "' cannot be opened from " + info.file + " (face " +
                 std::to_string(info.face) + "): " + TTF_GetError());
      failedFonts_[id] = true;
    }
    return id != 0 ? Font(0, size, outline) : nullptr;
  }
  TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  // The outline is a setting of the opened face itself, which is why outlined and plain text need
  // separate faces and the key includes it.
  if (outline > 0) TTF_SetFontOutline(f, outline);
  return f;
}

bool TextRenderer::Provides(FontId font, char32_t cp) {
  if (!resources_ || font >= resources_->FontCount()) return false;
  Font(font, 24);  // opens it once
  // The map is read directly because Font would hand back the default font for a broken one, and
  // the answer would then be about the wrong face.
  const auto it = fonts_.find(FontKey(font, 24, 0));
  if (it == fonts_.end() || !it->second) return false;  // it cannot be opened: shown in the default font
  return TTF_GlyphIsProvided32(it->second, cp) != 0;
}

// Tries the label's font, then the Latin one, then a CJK one, and returns the first that has the
// glyph. If the label's font cannot be opened, `own` is already the default font; returning the
// label's id is still right, since Font resolves it the same way later. Layout has checked
// resources_ and the id before calling.
FontId TextRenderer::PickFont(FontId font, int size, char32_t cp) {
  if (cp == '\n' || cp == ' ' || cp == '\t') return font;
  TTF_Font* own = Font(font, size);
  if (own && TTF_GlyphIsProvided32(own, cp)) return font;
  const std::string& name = resources_->Font(font).name;
  const bool bold = EndsWith(name, "-bold");
  const FontId latin = resources_->FindFont(bold ? "latin-bold" : "latin");
  if (latin != font)
    if (TTF_Font* f = Font(latin, size); f && TTF_GlyphIsProvided32(f, cp)) return latin;
  FontId cjk = 0;
  // A CJK label keeps its own face here, so the test below skips it and a missing character falls
  // through to the last line. For other labels, 0 from FindFont is treated as not found, and bold
  // text may fall back to the regular weight.
  if (name.starts_with("cjk-")) {
    cjk = font;
  } else {
    cjk = resources_->FindFont(bold ? "cjk-sc-bold" : "cjk-sc");
    if (cjk == 0) cjk = resources_->FindFont("cjk-sc");
  }
  if (cjk != 0 && cjk != font)
    if (TTF_Font* f = Font(cjk, size); f && TTF_GlyphIsProvided32(f, cp)) return cjk;
  return font;  // no font has it: the label's font shows its missing-glyph box
}

// Reuses old slots so their strings keep their capacity. Font and run still hold old values and
// must be set by the caller, and the reference may dangle after the next call because the vector
// can grow.
TextRenderer::Segment& TextRenderer::NextSegment() {
  if (segmentCount_ == segments_.size()) segments_.emplace_back();
  Segment& s = segments_[segmentCount_++];
  s.text.clear();
  s.width = 0;
  return s;
}

// Works in three passes: characters to glyphs with fonts, glyphs to line ranges, ranges to
// segments of one font and one run. A maxWidth of 0 or less turns wrapping off, leaving only
// explicit newlines.
bool TextRenderer::Layout(FontId font, int size, const TextRun* runs, std::size_t runCount, float maxWidth) {
  lines_.clear();
  segmentCount_ = 0;
  glyphs_.clear();
  if (!resources_ || resources_->FontCount() == 0) return false;
  if (font >= resources_->FontCount()) font = 0;
  TTF_Font* primary = Font(font, size);
  if (!primary) return false;

  static thread_local std::vector<char32_t> cps;
  for (std::size_t r = 0; r < runCount; ++r) {
    cps.clear();
    DecodeUtf8(runs[r].text, cps);
    for (char32_t cp : cps) {
      // Dropping the carriage return makes CR LF count as a single line break.
      if (cp == '\r') continue;
      if (cp == '\t') cp = ' ';
      glyphs_.push_back({cp, static_cast<std::uint16_t>(r), PickFont(font, size, cp)});
    }
  }

  // Line breaks: explicit newlines, and with a wrap width the last space or CJK boundary before the edge.
  struct Range {
    std::size_t begin, end;
  };
  static thread_local std::vector<Range> ranges;
  ranges.clear();
  // Wrapping adds up single advances, while the final widths come from measuring whole segments,
  // so the two can differ slightly through kerning. A glyph without metrics counts as zero wide.
  auto advance = [&](const Glyph& g) {
    int adv = 0;
    TTF_Font* f = Font(g.font, size);
    if (f && TTF_GlyphMetrics32(f, g.cp, nullptr, nullptr, nullptr, nullptr, &adv) != 0) adv = 0;
    return adv;
  };
  std::size_t start = 0;
  float width = 0;
  // breakEnd is where the current line would stop and breakNext where the next would start. They
  // differ by one at a space, which then belongs to neither line.
  std::size_t breakEnd = 0, breakNext = 0;
  bool haveBreak = false;
  for (std::size_t i = 0; i < glyphs_.size(); ++i) {
    const Glyph& g = glyphs_[i];
    if (g.cp == '\n') {
      ranges.push_back({start, i});
      start = i + 1;
      width = 0;
      haveBreak = false;
      continue;
    }
    const int adv = advance(g);
    // The test on `start` keeps at least one glyph on each line, however narrow the box. With
    // advances of 10 and a width of 50, "aaa bbb" overflows at the second b (50 + 10), so the line
    // ends at index 3 and the next starts at 4.
    if (maxWidth > 0 && i > start && width + static_cast<float>(adv) > maxWidth && g.cp != ' ') {
      if (!haveBreak) {
        breakEnd = breakNext = i;  // a word wider than the box breaks where it must
      }
      ranges.push_back({start, breakEnd});
      start = breakNext;
      while (start < i && glyphs_[start].cp == ' ') ++start;
      // The glyphs carried over to the new line are measured again; the current one is left out
      // because it is added further down.
      width = 0;
      for (std::size_t k = start; k < i; ++k) width += static_cast<float>(advance(glyphs_[k]));
      haveBreak = false;
    }
    if (g.cp == ' ') {
      breakEnd = i;
      breakNext = i + 1;
      haveBreak = true;
    } else if (IsBreakAnywhere(g.cp) && i > start) {
      breakEnd = breakNext = i;
      haveBreak = true;
    }
    width += static_cast<float>(adv);
    // With glyphs 20 wide in a box of 50, the third overflows (40 + 20) and the break noted here
    // after the second ends the line.
    if (IsBreakAnywhere(g.cp)) {
      // A break also fits right after a CJK character.
      breakEnd = breakNext = i + 1;
      haveBreak = true;
    }
  }
  // Runs even for empty text, which therefore has one line of the label font's height.
  ranges.push_back({start, glyphs_.size()});

  const int primaryAscent = TTF_FontAscent(primary), primarySkip = TTF_FontLineSkip(primary);
  for (const Range& range : ranges) {
    // Starting from the label font's metrics gives empty lines a height and keeps lines made only
    // of fallback glyphs from shrinking.
    Line line{segmentCount_, 0, 0, primaryAscent, primarySkip};
    std::size_t end = range.end;
    while (end > range.begin && glyphs_[end - 1].cp == ' ' && maxWidth > 0) --end;  // trailing spaces
    for (std::size_t i = range.begin; i < end;) {
      Segment& s = NextSegment();
      s.font = glyphs_[i].font;
      s.run = glyphs_[i].run;
      while (i < end && glyphs_[i].font == s.font && glyphs_[i].run == s.run)
        AppendUtf8(s.text, glyphs_[i++].cp);
      TTF_Font* f = Font(s.font, size);
      int w = 0, h = 0;
      if (f && TTF_SizeUTF8(f, s.text.c_str(), &w, &h) == 0) s.width = w;
      line.width += s.width;
      if (f) {
        // The largest ascent becomes the line's common baseline, on which Draw places each
        // segment.
        line.ascent = std::max(line.ascent, TTF_FontAscent(f));
        line.height = std::max(line.height, TTF_FontLineSkip(f));
      }
    }
    line.segmentCount = segmentCount_ - line.firstSegment;
    lines_.push_back(line);
  }
  return true;
}

Vec2 TextRenderer::Measure(FontId font, float size, std::string_view text) {
  const TextRun run{text, {}};
  if (!Layout(font, PixelSize(size), &run, 1, 0)) return {0, 0};
  int w = 0, h = 0;
  for (const Line& l : lines_) {
    w = std::max(w, l.width);
    h += l.height;
  }
  return {static_cast<float>(w), static_cast<float>(h)};
}

// The numbers come first in the key at a fixed length, so no text can be confused with another
// size or font. The returned pointer holds until a later call evicts the entry.
TextRenderer::Cached* TextRenderer::Texture(FontId font, int size, int outline, const std::string& text) {
  key_.clear();
  key_.append(reinterpret_cast<const char*>(&font), sizeof font);
  key_.append(reinterpret_cast<const char*>(&size), sizeof size);
  key_.append(reinterpret_cast<const char*>(&outline), sizeof outline);
  key_ += text;
  if (auto it = cache_.find(key_); it != cache_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second.lru);
    // A text that failed to render is cached with neither picture, so it gives null here without
    // being rendered again.
    return it->second.texture || it->second.surface ? &it->second : nullptr;
  }
  Cached made{nullptr, nullptr, {}, 0, 0, {}};
  if (TTF_Font* f = Font(font, size, outline)) {
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
      made.w = s->w;
      made.h = s->h;
      made.surface = s;
      if (direct_ && s->format->format == SDL_PIXELFORMAT_ARGB8888) made.shape = PictureShape::Of(ViewOf(s));
      // In a window the surface is freed as soon as the texture exists. Off-screen it is kept, and
      // a texture is made only if a draw needs SDL.
      if (!direct_) {
        TextureOf(made);
        SDL_FreeSurface(s);
        made.surface = nullptr;
      }
    }
  }
  // Room is made before inserting, so the cache never grows past its limit. lru_ and cache_ must
  // hold the same keys, or the lookup of the victim would fail.
  while (cache_.size() >= kCacheLimit) {
    auto victim = cache_.find(lru_.back());
    if (victim->second.texture) SDL_DestroyTexture(victim->second.texture);
    if (victim->second.surface) SDL_FreeSurface(victim->second.surface);
    cache_.erase(victim);
    lru_.pop_back();
  }
  lru_.push_front(key_);
  made.lru = lru_.begin();
  auto [it, inserted] = cache_.emplace(key_, made);
  return made.texture || made.surface ? &it->second : nullptr;
}

SDL_Texture* TextRenderer::TextureOf(Cached& c) {
  if (c.texture || !c.surface) return c.texture;
  c.texture = SDL_CreateTextureFromSurface(renderer_, c.surface);
  if (c.texture) {
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
  }
  return c.texture;
}

void TextRenderer::Draw(const DrawCommand& d, Vec2 screenCenter) {
  if (!d.runs || d.runCount == 0 || d.color.a <= 0) return;
  const int size = PixelSize(d.fontSize);
  if (!Layout(d.font, size, d.runs, d.runCount, d.maxWidth)) return;
  int widest = 0, total = 0;
  for (const Line& l : lines_) {
    widest = std::max(widest, l.width);
    total += l.height;
  }
  const float boxWidth = d.maxWidth > 0 ? d.maxWidth : static_cast<float>(widest);
  // Both effects grow with the font: size 48 gives an outline of 2 and a shadow of 5, while size
  // 10 is held at the minimums of 1 and 2.
  const int outline = d.outline ? std::max(1, static_cast<int>(std::lround(d.fontSize / 24.0f))) : 0;
  const int shadow = d.shadow ? std::max(2, static_cast<int>(std::lround(d.fontSize / 10.0f))) : 0;
  const bool rotated = std::fabs(d.rotation) > 0.01f;
  float top = screenCenter.y - static_cast<float>(total) / 2;
  for (const Line& line : lines_) {
    float x = screenCenter.x - static_cast<float>(line.width) / 2;
    if (d.align == TextAlign::Left) x = screenCenter.x - boxWidth / 2;
    if (d.align == TextAlign::Right) x = screenCenter.x + boxWidth / 2 - static_cast<float>(line.width);
    const float baseline = top + static_cast<float>(line.ascent);
    for (std::size_t k = 0; k < line.segmentCount; ++k) {
      const Segment& s = segments_[line.firstSegment + k];
      TTF_Font* f = Font(s.font, size);
      // Fonts of different ascent share the baseline: with 26 and 20 on one line, the smaller
      // starts 6 pixels lower.
      const float y = baseline - static_cast<float>(f ? TTF_FontAscent(f) : 0);
      auto blit = [&](Cached& c, float at, float atY, Color colour) {
        const BlitTint tint{Byte(colour.r), Byte(colour.g), Byte(colour.b), Byte(colour.a)};
        // Whole pixels keep glyphs sharp.
        const SDL_Rect dst{static_cast<int>(std::lround(at)), static_cast<int>(std::lround(atY)), c.w, c.h};
        if (!rotated && direct_) {
          const SDL_FRect to{static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
                             static_cast<float>(dst.h)};
          // When the direct copy is refused, the same piece goes through SDL instead.
          if (direct_->Copy(c.surface, nullptr, to, tint, true, &c.shape)) return;
        }
        if (!TextureOf(c)) return;
        if (direct_) direct_->SdlDrew();
        SDL_SetTextureColorMod(c.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(c.texture, tint.a);
        if (!rotated) {
          SDL_RenderCopy(renderer_, c.texture, nullptr, &dst);
          return;
        }
        // Rotate the piece's centre about the text's centre, and the piece about its own centre.
        const Vec2 local{at + static_cast<float>(c.w) / 2 - screenCenter.x,
                         -(atY + static_cast<float>(c.h) / 2 - screenCenter.y)};
        // `local` has y pointing up, so y is flipped back when the target is built. SDL turns
        // clockwise for positive angles, hence the negated rotation below.
        const Vec2 r = Rotate(local, d.rotation);
        const SDL_FRect turned{screenCenter.x + r.x - static_cast<float>(c.w) / 2,
                               screenCenter.y - r.y - static_cast<float>(c.h) / 2, static_cast<float>(c.w),
                               static_cast<float>(c.h)};
        SDL_RenderCopyExF(renderer_, c.texture, nullptr, &turned, -d.rotation, nullptr, SDL_FLIP_NONE);
      };
      const Color runColour = d.runs[s.run].color;
      const Color colour{runColour.r * d.color.r, runColour.g * d.color.g, runColour.b * d.color.b,
                         runColour.a * d.color.a};
      // The shadow is the outlined (or plain) text once more, so it needs no texture of its own.
      Cached* o = outline > 0 ? Texture(s.font, size, outline, s.text) : nullptr;
      if (shadow > 0) {
        Cached* below = o ? o : Texture(s.font, size, 0, s.text);
        if (below) {
          // The outlined picture has a margin of `outline` pixels on each side. With a shadow of 5
          // and an outline of 2 it is moved by 3, which puts its glyphs 5 pixels from the text.
          const float at = static_cast<float>(shadow - outline);
          const Color sc{d.shadowColor.r, d.shadowColor.g, d.shadowColor.b, d.shadowColor.a * colour.a};
          blit(*below, x + at, y + at, sc);
        }
      }
      if (o) {
        const Color oc{d.outlineColor.r, d.outlineColor.g, d.outlineColor.b, d.outlineColor.a * colour.a};
        blit(*o, x - static_cast<float>(outline), y - static_cast<float>(outline), oc);
      }
      if (Cached* c = Texture(s.font, size, 0, s.text)) blit(*c, x, y, colour);
      // Advances by the plain width, so an outline does not push segments apart.
      x += static_cast<float>(s.width);
    }
    top += static_cast<float>(line.height);
  }
}

}  // namespace pellmoor
