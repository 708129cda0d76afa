// The SDL renderer behind the engine's Renderer: draws the sorted draw list into the 1280 x 720 virtual
// screen. Off-screen it draws into a surface with SDL's software renderer; in a window it draws into a
// target texture of the same size that is then shown letterboxed, so screenshots are always 1280 x 720.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/Resources.h"
#include "platform/sdl/DirectScreen.h"
#include "platform/sdl/Image.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/Text.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace pellmoor {

class SdlRenderer final : public Renderer {
 public:
  // The off-screen screen: no video subsystem needed.
  static std::unique_ptr<SdlRenderer> CreateOffscreen(std::string& error);
  static std::unique_ptr<SdlRenderer> CreateWindowed(SDL_Window* window, bool vsync, std::string& error);
  ~SdlRenderer() override;

  // The resources pictures and fonts come from; MeasureText needs them before the first frame.
  void SetResources(const Resources* resources);
  void Render(const DrawList& list, const Resources& resources) override;
  bool Capture(const std::string& pngPath) override;
  Vec2 MeasureText(FontId font, float size, std::string_view text) override;
  // Whether `font` itself holds a glyph for `cp` (no fallback), for checks of the game's texts.
  bool FontHasGlyph(FontId font, char32_t cp);

  // The last frame's pixels.
  bool ReadPixels(Image& out);
  // Where the screen sits in the window (window coordinates), for pointer positions.
  Letterbox WindowLetterbox() const;
  bool HasVsync() const { return vsync_; }
  std::size_t LoadedPictures() const;
  std::size_t CachedTexts() const { return text_->CachedTextures(); }

 private:
  // A picture as read: off-screen its pixels are kept for direct copies and its texture is made only when
  // SDL must draw it; in a window only the texture is kept.
  struct Loaded {
    SDL_Surface* surface = nullptr;
    SDL_Texture* texture = nullptr;
    PictureId id = 0;
    int width = 0, height = 0;
    bool tried = false;
    bool opaque = false;  // every pixel fully opaque
    PictureShape shape;   // off-screen
  };

  SdlRenderer();
  void Draw(const DrawCommand& d, Vec2 camera);
  void DrawQuad(const DrawCommand& d, Vec2 screenCenter, Loaded* picture);
  void DrawRadial(const DrawCommand& d, Vec2 screenCenter, SDL_Texture* texture);
  // Null when the picture cannot be read.
  Loaded* Picture(PictureId id);
  SDL_Texture* TextureOf(Loaded& picture);
  void PushVertex(const DrawCommand& d, Vec2 screenCenter, float s, float t, float u, float v);
  void SdlDrew() {
    if (direct_) direct_->SdlDrew();
  }

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // off-screen
  void* screenPixels_ = nullptr;    // off-screen: the surface's pixels, ours to free
  SDL_Window* window_ = nullptr;    // windowed
  SDL_Texture* target_ = nullptr;   // windowed
  bool vsync_ = false;
  bool rendered_ = false;
  const Resources* resources_ = nullptr;
  std::unique_ptr<TextRenderer> text_;
  std::vector<Loaded> pictures_;          // by picture id
  std::unique_ptr<DirectScreen> direct_;  // off-screen
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace pellmoor
