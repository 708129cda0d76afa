/*
 * Draws pictures straight into a surface's pixels and returns false for those SDL has to draw.
 * SdlDrew marks such a draw, and the next direct Copy or Clear then flushes the renderer first;
 * otherwise the older draw could land on top of the newer one.
 */
#include "platform/sdl/DirectScreen.h"

#include <SDL.h>

#include <algorithm>

namespace pellmoor {

PixelView ViewOf(SDL_Surface* surface) {
  // The pitch is in bytes and the view counts 32-bit pixels, so 2560 becomes 640.
  return {static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4};
}

DirectScreen::DirectScreen(SDL_Renderer* renderer, SDL_Surface* screen)
    : renderer_(renderer), screen_(ViewOf(screen)) {}

bool DirectScreen::Copy(SDL_Surface* picture, const SDL_Rect* src, const SDL_FRect& dst, BlitTint tint,
                        bool blend, const PictureShape* shape) {
  if (!picture || picture->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  if (sdlPending_) {
    SDL_RenderFlush(renderer_);
    sdlPending_ = false;
  }
  const BlitRect from =
      src ? BlitRect{src->x, src->y, src->w, src->h} : BlitRect{0, 0, picture->w, picture->h};
  // The renderer truncates the corner and the size of a float rectangle.
  const BlitRect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                    static_cast<int>(dst.h)};
  return blitter_.Copy(screen_, ViewOf(picture), shape, from, to, tint, blend);
}

void DirectScreen::Clear() {
  if (sdlPending_) {
    SDL_RenderFlush(renderer_);
    sdlPending_ = false;
  }
  for (int y = 0; y < screen_.height; ++y)
    std::fill(screen_.Row(y), screen_.Row(y) + screen_.width, 0xFF000000u);
}

}  // namespace pellmoor
