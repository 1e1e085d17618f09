/*
 * Decides the vertical bar, then the horizontal, then the vertical again, since each bar takes
 * space from the other axis.
 */
#include "forms/scroll_bars.h"

#include <algorithm>

namespace forms {

ScrollBarLayout LayOutScrollBars(int contentWidth, int contentHeight, int fullWidth, int fullHeight,
                                 int verticalBarWidth, int horizontalBarHeight) {
  ScrollBarLayout result;
  int innerW = fullWidth, innerH = fullHeight;
  result.vertical = contentHeight > innerH;
  if (result.vertical) innerW -= verticalBarWidth;
  result.horizontal = contentWidth > innerW;
  if (result.horizontal) {
    innerH -= horizontalBarHeight;
    // The horizontal bar can push the content over: content 110x90 in 100x100 with 16-pixel bars
    // leaves 84 rows, so the vertical bar shows and 84 columns remain.
    if (!result.vertical && contentHeight > innerH) {
      result.vertical = true;
      innerW -= verticalBarWidth;
    }
  }
  result.innerWidth = std::max(innerW, 0);
  result.innerHeight = std::max(innerH, 0);
  return result;
}

}  // namespace forms
