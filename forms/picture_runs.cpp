/*
 * Turns a picture into filled rectangles scaled onto a target, merging each row's adjacent equal
 * opaque pixels into one run and skipping transparent ones.
 */
#include "forms/graphics.h"

namespace forms {

void ForEachPictureRun(const Rect& at, const Picture& picture,
                       FunctionRef<void(const Rect&, Color)> fill) {
  if (picture.Empty() || at.Empty()) return;
  for (int py = 0; py < picture.height; ++py) {
    // Edges come from integer division of the scaled index, so rows tile with no gaps: 3 rows over
    // 10 pixels span 0-3, 3-6 and 6-10.
    const int top = at.top + py * at.height / picture.height;
    const int bottom = at.top + (py + 1) * at.height / picture.height;
    if (bottom <= top) continue;
    int px = 0;
    while (px < picture.width) {
      if (picture.TransparentAt(px, py)) {
        ++px;
        continue;
      }
      const Color c = picture.At(px, py);
      int end = px + 1;
      while (end < picture.width && !picture.TransparentAt(end, py) && picture.At(end, py) == c) {
        ++end;
      }
      const int left = at.left + px * at.width / picture.width;
      const int right = at.left + end * at.width / picture.width;
      fill({left, top, right - left, bottom - top}, c);
      px = end;
    }
  }
}

}  // namespace forms
