#include "forms/fltk/focus_marks.h"

#include <FL/fl_draw.H>

namespace forms::fltk {

void DrawFocusDots(int x, int y, int w, int h, int thickness) {
  const int t = thickness;
  if (w < t || h < t) return;
  // One dot, one gap, each a dot's size, as the one-pixel pattern scaled up.
  for (int i = 0; i + t <= w; i += 2 * t) {
    fl_rectf(x + i, y, t, t);
    fl_rectf(x + i, y + h - t, t, t);
  }
  for (int j = 2 * t; j + t <= h - t; j += 2 * t) {
    fl_rectf(x, y + j, t, t);
    fl_rectf(x + w - t, y + j, t, t);
  }
}

}  // namespace forms::fltk
