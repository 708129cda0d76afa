// The off-screen screen drawn into directly: copies the blitter covers go straight into the surface's
// pixels, the rest through SDL's renderer, in the order they come. SDL may hold its own draws back until a
// flush, so one is made before the first direct copy after any SDL draw.
#pragma once
#include "platform/sdl/ScreenBlit.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_FRect;

namespace pellmoor {

class DirectScreen {
 public:
  DirectScreen(SDL_Renderer* renderer, SDL_Surface* screen);
  // Copies the `src` part of `picture` (null: all of it) over `dst` as SDL_RenderCopyF would, with the
  // tint as colour and alpha modulation; false when SDL must draw it (then call SdlDrew after). `shape`
  // (may be null) is the picture's, as PictureShape::Of gives it.
  bool Copy(SDL_Surface* picture, const SDL_Rect* src, const SDL_FRect& dst, BlitTint tint, bool blend,
            const PictureShape* shape);
  void SdlDrew() { sdlPending_ = true; }
  // Opaque black, as SDL_RenderClear gives it.
  void Clear();

 private:
  SDL_Renderer* renderer_;
  PixelView screen_;
  ScreenBlitter blitter_;
  bool sdlPending_ = false;
};

PixelView ViewOf(SDL_Surface* surface);

}  // namespace pellmoor
