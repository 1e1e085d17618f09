/*
 * Integer rectangles for layout and repainting, kept as origin and size. Edges are half-open:
 * Right() and Bottom() lie just outside, so a rectangle of zero width or height is empty and
 * contains nothing.
 */
#pragma once

#include <algorithm>

namespace forms {

// Logical client pixels at 96 dpi, origin at the top-left of an unscrolled client area.
struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  bool Empty() const { return width <= 0 || height <= 0; }
  bool Contains(int x, int y) const { return x >= left && x < Right() && y >= top && y < Bottom(); }
  bool operator==(const Rect&) const = default;

  Rect Offset(int dx, int dy) const { return {left + dx, top + dy, width, height}; }

  // An empty side is skipped rather than stretching the result toward its origin: {} united with
  // {5, 5, 10, 10} gives {5, 5, 10, 10}, not {0, 0, 15, 15}.
  Rect United(const Rect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    const int l = std::min(left, o.left), t = std::min(top, o.top);
    return {l, t, std::max(Right(), o.Right()) - l, std::max(Bottom(), o.Bottom()) - t};
  }

  Rect Intersected(const Rect& o) const {
    const int l = std::max(left, o.left), t = std::max(top, o.top);
    const int r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
    // Rectangles that only touch or do not overlap give the all-zero rectangle, which is Empty().
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
  }
};

}  // namespace forms
