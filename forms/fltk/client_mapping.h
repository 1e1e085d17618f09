#pragma once

#include "forms/geometry.h"

#include <cmath>

namespace forms::fltk {

// A logical length or position in display pixels at `scale`.
inline int ScaledLength(int v, double scale) {
  // Most displays show the game at its own size; a repaint maps many lengths.
  if (scale == 1.0) return v;
  return static_cast<int>(std::lround(v * scale));
}

// The one place where the game's logical client pixels meet the window's pixels: the origin is
// where logical (0, 0) lands in the window once the menu bar and the scroll offset are taken
// into account, and the scale is the display's pixels per logical pixel.
struct ClientMapping {
  int originX = 0;
  int originY = 0;
  double scale = 1.0;

  int ToWindowX(int x) const { return originX + Scaled(x); }
  int ToWindowY(int y) const { return originY + Scaled(y); }
  int ToWindowLength(int length) const { return Scaled(length); }
  Rect ToWindow(const Rect& r) const {
    const int left = ToWindowX(r.left), top = ToWindowY(r.top);
    return {left, top, ToWindowX(r.Right()) - left, ToWindowY(r.Bottom()) - top};
  }

  int ToLogicalX(int x) const { return Unscaled(x - originX); }
  int ToLogicalY(int y) const { return Unscaled(y - originY); }
  int ToLogicalLength(int length) const { return Unscaled(length); }
  // The smallest logical rectangle that covers a window rectangle.
  Rect ToLogical(const Rect& r) const {
    const int left = ToLogicalX(r.left), top = ToLogicalY(r.top);
    const int right = -Unscaled(originX - r.Right()), bottom = -Unscaled(originY - r.Bottom());
    return {left, top, right - left, bottom - top};
  }

 private:
  int Scaled(int v) const { return ScaledLength(v, scale); }
  int Unscaled(int v) const { return scale == 1.0 ? v : static_cast<int>(std::floor(v / scale)); }
};

// A rectangle of logical pixels (of the client area or of the screen) in display pixels.
inline Rect ScaledRect(const Rect& r, double scale) {
  return ClientMapping{0, 0, scale}.ToWindow(r);
}

}  // namespace forms::fltk
