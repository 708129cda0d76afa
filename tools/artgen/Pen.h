// Draws in "design units" on a canvas that is k art pixels per unit, so one creature design serves both
// the 32-pixel monsters (k = 1) and the 64-pixel bosses (k = 2), which then get finer edges for free.
#pragma once

#include <vector>

#include "Image.h"
#include "Palette.h"

namespace pellmoor::artgen {

struct Pen {
  Image& img;
  float k = 1;
  float dx = 0, dy = 0;  // offset in units (bobbing, shifting a part)

  float X(float x) const { return (x + dx) * k; }
  float Y(float y) const { return (y + dy) * k; }

  void E(float cx, float cy, float rx, float ry, const Ramp& r, bool rim = false) const {
    ShadeEllipse(img, X(cx), Y(cy), rx * k, ry * k, r, rim);
  }
  void EF(float cx, float cy, float rx, float ry, Rgba c) const {
    FillEllipse(img, X(cx), Y(cy), rx * k, ry * k, c);
  }
  void C(float x0, float y0, float x1, float y1, float r, const Ramp& ramp, bool rim = false) const {
    ShadeCapsule(img, X(x0), Y(y0), X(x1), Y(y1), r * k, ramp, rim);
  }
  void CF(float x0, float y0, float x1, float y1, float r, Rgba c) const {
    Capsule(img, X(x0), Y(y0), X(x1), Y(y1), r * k, c);
  }
  void P(std::vector<Pt> pts, const Ramp& r, bool rim = false) const {
    for (auto& p : pts) p = Pt{X(p.x), Y(p.y)};
    ShadePolygon(img, pts, r, rim);
  }
  void PF(std::vector<Pt> pts, Rgba c) const {
    for (auto& p : pts) p = Pt{X(p.x), Y(p.y)};
    FillPolygon(img, pts, c);
  }
  void R(float x0, float y0, float x1, float y1, const Ramp& r, bool rim = false) const {
    ShadeRect(img, X(x0), Y(y0), X(x1), Y(y1), r, rim);
  }
  void RF(float x0, float y0, float x1, float y1, Rgba c) const {
    FillRect(img, int(X(x0)), int(Y(y0)), int(X(x1)) - 1, int(Y(y1)) - 1, c);
  }
  // One design pixel (a k x k block) at unit position (x, y).
  void D(float x, float y, Rgba c) const {
    int ix = int(X(x)), iy = int(Y(y));
    FillRect(img, ix, iy, ix + int(k) - 1, iy + int(k) - 1, c);
  }
  // One art pixel at unit position (fine detail on bosses).
  void F(float x, float y, Rgba c) const { img.Set(int(X(x)), int(Y(y)), c); }
  void L(float x0, float y0, float x1, float y1, Rgba c) const {
    if (k <= 1) {
      Line(img, int(X(x0)), int(Y(y0)), int(X(x1)), int(Y(y1)), c);
    } else {
      Capsule(img, X(x0), Y(y0), X(x1), Y(y1), k * 0.5f, c);
    }
  }
};

}  // namespace pellmoor::artgen
