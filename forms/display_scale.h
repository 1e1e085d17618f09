#pragma once

#include <cmath>

namespace forms {

// Display pixels per logical pixel for a screen of `dpi` dots per inch: dpi / 96 to the nearest
// quarter, and 1 for anything up to 96 or not a number. Every back end that scales with the
// desktop takes its scale from here, so the game is the same size whichever one draws it.
double ScaleForDpi(double dpi);

// A logical length or position in display pixels at `scale`.
inline int ScaledLength(int v, double scale) {
  return static_cast<int>(std::lround(v * scale));
}

}  // namespace forms
