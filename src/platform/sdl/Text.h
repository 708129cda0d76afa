// Text through SDL2_ttf. SDL2_ttf has no glyph fallback, so text is cut into runs by font coverage (the
// label's font, then the Latin font of its weight, then the CJK face of its family or simplified Chinese)
// and by colour; each run is rendered once with TTF_RenderUTF8_Blended in white and kept in a bounded cache
// by (font, size, outline, text), and its colour is applied as a modulation when it is drawn. A drop shadow
// draws the same texture once more, offset and darkened, so it adds no cache entry.
//
// Layout: a text's box is `maxWidth` wide when it wraps, else as wide as its widest line; lines stack from
// the top, each as tall as the tallest font on it, and align left, centre or right inside the box. The box
// is centred on the command's centre. MeasureText uses the same layout, so it matches what is drawn.
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Render.h"
#include "platform/engine/Resources.h"
#include "platform/sdl/DirectScreen.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
// The library's own tag name, declared here so that callers need not include the library.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
typedef struct _TTF_Font TTF_Font;

namespace pellmoor {

class TextRenderer {
 public:
  explicit TextRenderer(SDL_Renderer* renderer);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  void SetResources(const Resources* resources) { resources_ = resources; }
  // Off-screen: texts are copied straight into the screen, keeping their pixels instead of a texture.
  void SetDirect(DirectScreen* direct) { direct_ = direct; }
  // Size of the laid-out text: widest line by the sum of the line heights.
  Vec2 Measure(FontId font, float size, std::string_view text);
  // Whether the font itself (not a fallback) has a glyph for the character; false for a font that cannot
  // be opened.
  bool Provides(FontId font, char32_t cp);
  // Draws a text command whose centre is at `screenCenter` (window pixels, y down).
  void Draw(const DrawCommand& command, Vec2 screenCenter);

  std::size_t CachedTextures() const { return cache_.size(); }
  static constexpr std::size_t kCacheLimit = 512;

 private:
  struct Glyph {
    char32_t cp;
    std::uint16_t run;
    FontId font;
  };
  struct Segment {
    FontId font;
    std::uint16_t run;
    std::string text;
    int width;
  };
  struct Line {
    std::size_t firstSegment, segmentCount;
    int width, ascent, height;
  };
  struct Cached {
    SDL_Texture* texture;  // made when SDL draws it (always in a window)
    SDL_Surface* surface;  // off-screen
    PictureShape shape;    // off-screen
    int w, h;
    std::list<std::string>::iterator lru;
  };

  // Lays `runs` out into lines_ and segments_; false without a usable font.
  bool Layout(FontId font, int size, const TextRun* runs, std::size_t runCount, float maxWidth);
  TTF_Font* Font(FontId id, int size, int outline = 0);
  FontId PickFont(FontId font, int size, char32_t cp);
  Cached* Texture(FontId font, int size, int outline, const std::string& text);
  Segment& NextSegment();

  SDL_Texture* TextureOf(Cached& c);

  SDL_Renderer* renderer_;
  DirectScreen* direct_ = nullptr;
  const Resources* resources_ = nullptr;
  std::unordered_map<std::uint64_t, TTF_Font*> fonts_;  // (font, size, outline) -> opened face
  // Font files mapped into memory once, shared by every size opened from them.
  struct MappedFile {
    void* data = nullptr;
    std::size_t size = 0;
  };
  const MappedFile* Mapped(const std::string& path);
  std::unordered_map<std::string, MappedFile> files_;
  std::unordered_map<std::uint32_t, bool> failedFonts_;
  std::unordered_map<std::string, Cached> cache_;
  std::list<std::string> lru_;  // most recently used first
  std::string key_;
  std::vector<Glyph> glyphs_;
  std::vector<Segment> segments_;
  std::size_t segmentCount_ = 0;
  std::vector<Line> lines_;
};

// UTF-8 to code points; malformed bytes become U+FFFD, so any input lays out.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);
void AppendUtf8(std::string& out, char32_t cp);
// Scripts written without spaces (Chinese, Japanese), where a line may break between any two characters;
// Korean, written with spaces, is not one of them.
bool IsBreakAnywhere(char32_t cp);

}  // namespace pellmoor
