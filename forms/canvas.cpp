#include "forms/canvas.h"

#include <algorithm>
#include <cstdlib>

namespace forms {

void Canvas::FrameRect(const Rect& r, const Pen& pen) {
  // Four filled strips rather than a wide pen, which toolkits centre on the outline instead of
  // keeping it inside the rectangle. Laid out in logical pixels, each strip scales with the
  // edges of the shape it belongs to, so an outline is exact and as thick on every side at any
  // display scale.
  const int w = OutlineWidth(r, pen);
  if (w <= 0) return;
  FillRect({r.left, r.top, r.width, w}, pen.color);
  FillRect({r.left, r.Bottom() - w, r.width, w}, pen.color);
  FillRect({r.left, r.top + w, w, r.height - 2 * w}, pen.color);
  FillRect({r.Right() - w, r.top + w, w, r.height - 2 * w}, pen.color);
}

int Canvas::OutlineWidth(const Rect& r, const Pen& pen) {
  return std::min({pen.width, (r.width + 1) / 2, (r.height + 1) / 2});
}

void Canvas::Line(int x1, int y1, int x2, int y2, Color c) {
  // Level and upright lines, all the controls draw, become exact rectangles at any scale.
  if (y1 == y2) {
    FillRect({std::min(x1, x2), y1, std::abs(x2 - x1) + 1, 1}, c);
  } else if (x1 == x2) {
    FillRect({x1, std::min(y1, y2), 1, std::abs(y2 - y1) + 1}, c);
  } else {
    SlantedLine(x1, y1, x2, y2, c);
  }
}

}  // namespace forms
