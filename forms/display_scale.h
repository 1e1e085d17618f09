#pragma once

#include <cmath>

#include "forms/geometry.h"

namespace forms {

// Display pixels per logical pixel that a screen of `dpi` dots per inch asks for: dpi / 96 to
// the nearest quarter, and 1 for anything up to 96 or not a number.
double ScaleForDpi(double dpi);

// The scale every back end that follows the desktop draws at, so the game is the same size
// whichever one draws it: the largest quarter step, not above what `dpi` asks for, at which a
// window of `layout`'s size (the main window's normal bounds, menu bar and all, in logical
// pixels) fits in `workArea` (display pixels); never below 1, where the window is as the
// layout made it even if the screen is smaller. A larger scale would put the pegs farther
// apart than the screen is wide, and no disc could be carried from one to another.
double ScaleForDpi(double dpi, const Rect& layout, const Rect& workArea);

// A logical length or position in display pixels at `scale`.
inline int ScaledLength(int v, double scale) {
  return static_cast<int>(std::lround(v * scale));
}

}  // namespace forms
