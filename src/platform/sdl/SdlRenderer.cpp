#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "platform/engine/Log.h"

namespace pellmoor {
namespace {

constexpr int kW = static_cast<int>(kScreenWidth);
constexpr int kH = static_cast<int>(kScreenHeight);
// A tiled picture is cut into at most this many pieces along each axis.
constexpr int kMaxTiles = 64;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); }

struct Span {
  float a0, a1;  // along the quad, 0..1
  float t0, t1;  // inside one tile of the picture, 0..1
};

// Cuts [a0, a1] of a quad axis where the texture coordinate offset + a * scale crosses a whole number, so
// that each piece samples one copy of the picture: tiling with wrap-around without a repeating texture.
int Spans(float a0, float a1, float offset, float scale, Span* out) {
  if (a1 <= a0) return 0;
  if (scale == 0) {
    const float t = offset - std::floor(offset);
    out[0] = {a0, a1, t, t};
    return 1;
  }
  const bool reversed = scale < 0;
  if (reversed) {
    offset = -offset;
    scale = -scale;
  }
  int n = 0;
  double u = offset + static_cast<double>(a0) * scale;
  const double uEnd = offset + static_cast<double>(a1) * scale;
  double a = a0;
  double k = std::floor(u);
  while (n < kMaxTiles) {
    const double boundary = k + 1;
    if (boundary >= uEnd - 1e-7 || n == kMaxTiles - 1) {
      out[n++] = {static_cast<float>(a), a1, static_cast<float>(u - k),
                  static_cast<float>(std::min(1.0, uEnd - k))};
      break;
    }
    const double aB = (boundary - offset) / scale;
    out[n++] = {static_cast<float>(a), static_cast<float>(aB), static_cast<float>(u - k), 1.0f};
    a = aB;
    u = boundary;
    k = boundary;
  }
  if (reversed)
    for (int i = 0; i < n; ++i) {
      out[i].t0 = 1 - out[i].t0;
      out[i].t1 = 1 - out[i].t1;
    }
  return n;
}

}  // namespace

SdlRenderer::SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(std::string& error) {
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  // The screen's 3.7 MB are zeroed pages from calloc rather than SDL's allocation, which writes every
  // byte at once: a headless run that draws no frame (all of them but a screenshot's) never makes them
  // resident; the first drawn frame does, as it clears the screen.
  r->screenPixels_ = std::calloc(static_cast<std::size_t>(kW) * kH, 4);
  if (!r->screenPixels_) {
    error = "cannot make the off-screen surface: out of memory";
    return nullptr;
  }
  r->surface_ =
      SDL_CreateRGBSurfaceWithFormatFrom(r->screenPixels_, kW, kH, 32, kW * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!r->surface_) {
    error = std::string("cannot make the off-screen surface: ") + SDL_GetError();
    return nullptr;
  }
  r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
  if (!r->renderer_) {
    error = std::string("cannot make the off-screen renderer: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  r->direct_ = std::make_unique<DirectScreen>(r->renderer_, r->surface_);
  r->text_ = std::make_unique<TextRenderer>(r->renderer_);
  r->text_->SetDirect(r->direct_.get());
  return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateWindowed(SDL_Window* window, bool vsync, std::string& error) {
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  r->window_ = window;
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
  if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  r->renderer_ = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
  if (!r->renderer_) {
    log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    r->renderer_ = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_SOFTWARE);
  }
  if (!r->renderer_) {
    error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r->renderer_, &info) == 0) {
    r->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    log::Info(std::string("renderer: ") + info.name + (r->vsync_ ? ", vsync" : ""));
  }
  r->target_ = SDL_CreateTexture(r->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
  if (!r->target_) {
    error = std::string("cannot make the screen texture: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetTextureScaleMode(r->target_, SDL_ScaleModeLinear);
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  r->text_ = std::make_unique<TextRenderer>(r->renderer_);
  return r;
}

SdlRenderer::~SdlRenderer() {
  text_.reset();
  for (Loaded& p : pictures_) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    if (p.surface) SDL_FreeSurface(p.surface);
  }
  if (target_) SDL_DestroyTexture(target_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  std::free(screenPixels_);
}

void SdlRenderer::SetResources(const Resources* resources) {
  resources_ = resources;
  text_->SetResources(resources);
}

bool SdlRenderer::FontHasGlyph(FontId font, char32_t cp) { return text_->Provides(font, cp); }

Vec2 SdlRenderer::MeasureText(FontId font, float size, std::string_view text) {
  return text_->Measure(font, size, text);
}

std::size_t SdlRenderer::LoadedPictures() const {
  return static_cast<std::size_t>(std::count_if(pictures_.begin(), pictures_.end(), [](const Loaded& p) {
    return p.texture != nullptr || p.surface != nullptr;
  }));
}

namespace {
// Whether every pixel of a picture in ARGB8888 is fully opaque.
bool Opaque(SDL_Surface* argb) {
  bool opaque = true;
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * argb->pitch);
    for (int x = 0; x < argb->w; ++x)
      if ((row[x] >> 24) != 0xFF) {
        opaque = false;
        break;
      }
  }
  SDL_UnlockSurface(argb);
  return opaque;
}
}  // namespace

SdlRenderer::Loaded* SdlRenderer::Picture(PictureId id) {
  if (id == 0 || !resources_) return nullptr;
  if (id >= pictures_.size()) pictures_.resize(id + 1);
  Loaded& p = pictures_[id];
  p.id = id;
  if (p.tried) return p.surface || p.texture ? &p : nullptr;
  p.tried = true;
  const std::string& file = resources_->PictureFile(id);
  std::string error = "no file";
  SDL_Surface* s = file.empty() ? nullptr : LoadPngSurface(file, error);
  if (!s) {
    log::Warning("picture " + std::to_string(id) + " cannot be read from '" + file + "' (" + error +
                 "); it is drawn as nothing");
    return nullptr;
  }
  // Read in the screen's own pixel format, every copy is a plain one.
  p.opaque = Opaque(s);
  if (direct_) p.shape = PictureShape::Of(ViewOf(s));
  p.width = s->w;
  p.height = s->h;
  p.surface = s;
  if (direct_) return &p;
  // In a window the texture is all that is drawn from.
  SDL_Texture* t = TextureOf(p);
  SDL_FreeSurface(p.surface);
  p.surface = nullptr;
  return t ? &p : nullptr;
}

SDL_Texture* SdlRenderer::TextureOf(Loaded& p) {
  if (p.texture || !p.surface) return p.texture;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, p.surface);
  if (!t) {
    log::Warning("picture '" + resources_->PictureFile(p.id) +
                 "' cannot become a texture: " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // Pixel art stays crisp when scaled.
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  p.texture = t;
  return t;
}

void SdlRenderer::Render(const DrawList& list, const Resources& resources) {
  if (resources_ != &resources) SetResources(&resources);
  if (target_) SDL_SetRenderTarget(renderer_, target_);
  if (direct_) {
    direct_->Clear();
  } else {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  for (const DrawCommand* d : list.Sorted())
    Draw(*d, d->pass == DrawPass::World ? list.worldCamera : list.uiCamera);
  if (target_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const Letterbox lb = FitLetterbox(static_cast<float>(ow), static_cast<float>(oh));
    const SDL_FRect dst{lb.x, lb.y, lb.w, lb.h};
    SDL_RenderCopyF(renderer_, target_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
  } else {
    SDL_RenderFlush(renderer_);
  }
  rendered_ = true;
}

Letterbox SdlRenderer::WindowLetterbox() const {
  if (!window_) return {};
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return FitLetterbox(static_cast<float>(w), static_cast<float>(h));
}

void SdlRenderer::Draw(const DrawCommand& d, Vec2 camera) {
  const Vec2 c{kScreenWidth / 2 + (d.center.x - camera.x), kScreenHeight / 2 - (d.center.y - camera.y)};
  if (d.kind == DrawKind::Text) {
    text_->Draw(d, c);
    return;
  }
  if (d.color.a <= 0 || d.size.x == 0 || d.size.y == 0) return;
  // Off-screen commands cost nothing.
  const float reach = 0.5f * std::sqrt(d.size.x * d.size.x + d.size.y * d.size.y);
  if (c.x + reach < 0 || c.x - reach > kScreenWidth || c.y + reach < 0 || c.y - reach > kScreenHeight) return;
  Loaded* picture = nullptr;
  if (d.kind == DrawKind::Picture) {
    picture = Picture(d.picture);
    if (!picture) return;  // a missing picture draws as nothing
  }
  if (d.fill == FillMode::Radial) {
    SDL_Texture* texture = picture ? TextureOf(*picture) : nullptr;
    if (picture && !texture) return;
    DrawRadial(d, c, texture);
    SdlDrew();
  } else {
    DrawQuad(d, c, picture);
  }
}

// (s, t): a point of the quad, 0..1 from its left and bottom edges; (u, v): a point of the picture, 0..1
// from its left and bottom edges.
void SdlRenderer::PushVertex(const DrawCommand& d, Vec2 c, float s, float t, float u, float v) {
  const Vec2 local{(s - 0.5f) * d.size.x, (t - 0.5f) * d.size.y};  // a negative size mirrors
  const Vec2 r = d.rotation != 0 ? Rotate(local, d.rotation) : local;
  SDL_Vertex vertex;
  vertex.position = {c.x + r.x, c.y - r.y};
  vertex.color = {Byte(d.color.r), Byte(d.color.g), Byte(d.color.b), Byte(d.color.a)};
  vertex.tex_coord = {u, 1 - v};
  vertices_.push_back(vertex);
}

void SdlRenderer::DrawQuad(const DrawCommand& d, Vec2 c, Loaded* picture) {
  float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
  const float amount = Clamp01(d.fillAmount);
  if (d.fill == FillMode::Horizontal) (d.fillInvert ? s0 : s1) = d.fillInvert ? 1 - amount : amount;
  if (d.fill == FillMode::Vertical) (d.fillInvert ? t0 : t1) = d.fillInvert ? 1 - amount : amount;
  if (s1 <= s0 || t1 <= t0) return;

  if (!picture) {
    SdlDrew();
    if (d.rotation == 0) {
      // Quad x grows with s when the width is positive; a mirrored rectangle covers the same ground.
      const float xa = c.x + (s0 - 0.5f) * d.size.x, xb = c.x + (s1 - 0.5f) * d.size.x;
      const float ya = c.y - (t0 - 0.5f) * d.size.y, yb = c.y - (t1 - 0.5f) * d.size.y;
      const SDL_FRect rect{std::min(xa, xb), std::min(ya, yb), std::fabs(xb - xa), std::fabs(yb - ya)};
      SDL_SetRenderDrawColor(renderer_, Byte(d.color.r), Byte(d.color.g), Byte(d.color.b), Byte(d.color.a));
      SDL_RenderFillRectF(renderer_, &rect);
      return;
    }
    vertices_.clear();
    indices_.clear();
    PushVertex(d, c, s0, t0, 0, 0);
    PushVertex(d, c, s1, t0, 0, 0);
    PushVertex(d, c, s1, t1, 0, 0);
    PushVertex(d, c, s0, t1, 0, 0);
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(k);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), 4, indices_.data(), 6);
    return;
  }

  // Pictures are drawn as copies of texture rectangles, one per tile piece: SDL's copies sample exactly
  // where its software triangles would not, and they rotate and mirror the same on every renderer.
  const int tw = picture->width, th = picture->height;
  Span xs[kMaxTiles], ys[kMaxTiles];
  const int nx = Spans(s0, s1, d.uvOffset.x, d.uvScale.x, xs);
  const int ny = Spans(t0, t1, d.uvOffset.y, d.uvScale.y, ys);
  const BlitTint tint{Byte(d.color.r), Byte(d.color.g), Byte(d.color.b), Byte(d.color.a)};
  // An opaque picture drawn at full alpha covers what lies behind whatever the blend: a plain copy
  // gives the same pixels for much less work (the sky and the landscape layers fill the screen).
  const bool cover = d.color.a >= 1 && picture->opaque;
  // A whole turn draws as no turn at all.
  const bool unturned = d.rotation == 0 || std::fabs(d.rotation) == 360;
  SDL_Texture* texture = nullptr;  // made and set up when SDL draws a piece
  auto sdlTexture = [&]() -> SDL_Texture* {
    if (texture) return texture;
    texture = TextureOf(*picture);
    if (!texture) return nullptr;
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_SetTextureBlendMode(texture, cover ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SdlDrew();
    return texture;
  };
  int flip = SDL_FLIP_NONE;
  if (d.size.x < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (d.size.y < 0) flip |= SDL_FLIP_VERTICAL;
  const float w = std::fabs(d.size.x), h = std::fabs(d.size.y);
  // Texels of one piece: at least one, so that a sliver of a tile still shows its column.
  auto texels = [](float a, float b, int size, bool flipAxis, int& from, int& to) {
    const float lo = std::min(a, b), hi = std::max(a, b);
    from = static_cast<int>(std::lround((flipAxis ? 1 - hi : lo) * static_cast<float>(size)));
    to = static_cast<int>(std::lround((flipAxis ? 1 - lo : hi) * static_cast<float>(size)));
    if (to <= from) {
      if (to < size)
        ++to;
      else
        --from;
    }
  };
  for (int j = 0; j < ny; ++j) {
    const Span& y = ys[j];
    int sy0, sy1;
    texels(y.t0, y.t1, th, true, sy0, sy1);  // picture rows run top down, v runs bottom up
    const bool yReversed = y.t1 < y.t0;
    for (int i = 0; i < nx; ++i) {
      const Span& x = xs[i];
      int sx0, sx1;
      texels(x.t0, x.t1, tw, false, sx0, sx1);
      const bool xReversed = x.t1 < x.t0;  // a negative texture scale runs the picture backwards
      const SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
      const Vec2 local{((x.a0 + x.a1) / 2 - 0.5f) * d.size.x, ((y.a0 + y.a1) / 2 - 0.5f) * d.size.y};
      const Vec2 r = d.rotation != 0 ? Rotate(local, d.rotation) : local;
      const float pw = (x.a1 - x.a0) * w, ph = (y.a1 - y.a0) * h;
      const SDL_FRect dst{c.x + r.x - pw / 2, c.y - r.y - ph / 2, pw, ph};
      int pieceFlip = flip;
      if (xReversed) pieceFlip ^= SDL_FLIP_HORIZONTAL;
      if (yReversed) pieceFlip ^= SDL_FLIP_VERTICAL;
      if (direct_ && unturned && pieceFlip == SDL_FLIP_NONE &&
          direct_->Copy(picture->surface, &src, dst, tint, !cover, &picture->shape))
        continue;
      if (!sdlTexture()) return;
      if (d.rotation == 0 && pieceFlip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer_, texture, &src, &dst);  // no turn: the plain copy skips a scratch surface
      else
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, -d.rotation, nullptr,
                          static_cast<SDL_RendererFlip>(pieceFlip));
    }
  }
}

// A pie from the top, clockwise (anticlockwise when inverted), as cooldown and timer sprites fill.
void SdlRenderer::DrawRadial(const DrawCommand& d, Vec2 c, SDL_Texture* texture) {
  const float amount = Clamp01(d.fillAmount);
  if (amount <= 0) return;
  const float sweep = amount * 360.0f;
  const float sign = d.fillInvert ? -1.0f : 1.0f;
  auto uv = [&](float s, float t, float& u, float& v) {
    u = texture ? d.uvOffset.x + s * d.uvScale.x : 0;
    v = texture ? d.uvOffset.y + t * d.uvScale.y : 0;
  };
  auto edgePoint = [&](float degrees, float& s, float& t) {
    const float a = degrees * kDegToRad;
    const float dx = sign * std::sin(a), dy = std::cos(a);
    const float m = std::max(std::fabs(dx), std::fabs(dy));
    s = 0.5f + dx * 0.5f / m;
    t = 0.5f + dy * 0.5f / m;
  };
  vertices_.clear();
  indices_.clear();
  float u, v;
  uv(0.5f, 0.5f, u, v);
  PushVertex(d, c, 0.5f, 0.5f, u, v);
  float angles[8];
  int n = 0;
  angles[n++] = 0;
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
    if (corner < sweep) angles[n++] = corner;
  angles[n++] = sweep;
  for (int i = 0; i < n; ++i) {
    float s, t;
    edgePoint(angles[i], s, t);
    uv(s, t, u, v);
    PushVertex(d, c, s, t, u, v);
    if (i > 0) {
      indices_.push_back(0);
      indices_.push_back(i);
      indices_.push_back(i + 1);
    }
  }
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                     indices_.data(), static_cast<int>(indices_.size()));
}

bool SdlRenderer::ReadPixels(Image& out) {
  out.width = kW;
  out.height = kH;
  out.rgba.assign(static_cast<std::size_t>(kW) * kH * 4, 0);
  if (target_) SDL_SetRenderTarget(renderer_, target_);
  const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, out.rgba.data(), kW * 4);
  if (target_) SDL_SetRenderTarget(renderer_, nullptr);
  if (rc != 0) {
    log::Warning(std::string("cannot read the screen: ") + SDL_GetError());
    return false;
  }
  // The screen is opaque; keep the file so.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

bool SdlRenderer::Capture(const std::string& pngPath) {
  // Before the first drawn frame there is no picture to keep: a black file would pass for one (as the
  // stage's snapshot or a cloud save's cover), so the caller goes on without it.
  if (!rendered_) {
    log::Warning("no frame has been drawn; no screenshot is written to " + pngPath);
    return false;
  }
  std::string error;
  bool saved = false;
  if (direct_) {
    // Off-screen the frame is the surface itself (Render flushed SDL's own draws): its rows go to the
    // file as they are converted, without a second whole screen of pixels.
    SDL_LockSurface(surface_);
    const PixelView screen = ViewOf(surface_);
    saved = SavePngRows(
        pngPath, kW, kH,
        [&](int y, std::uint8_t* out) {
          const std::uint32_t* in = screen.Row(y);
          for (int x = 0; x < kW; ++x, out += 4) {
            const std::uint32_t p = in[x];
            out[0] = static_cast<std::uint8_t>(p >> 16);
            out[1] = static_cast<std::uint8_t>(p >> 8);
            out[2] = static_cast<std::uint8_t>(p);
            out[3] = 255;  // the screen is opaque; keep the file so
          }
        },
        error);
    SDL_UnlockSurface(surface_);
  } else {
    Image image;
    if (!ReadPixels(image)) return false;
    saved = SavePng(pngPath, image, error);
  }
  if (!saved) log::Error(error);
  return saved;
}

}  // namespace pellmoor
