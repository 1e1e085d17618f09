#pragma once

namespace forms {

// Which scroll bars a client area shows and what is left of it for the content. All lengths
// are in the same pixels, whichever the window counts in.
struct ScrollBarLayout {
  bool vertical = false;
  bool horizontal = false;
  // The client area less the scroll bars that show.
  int innerWidth = 0;
  int innerHeight = 0;
};

// A client area of `fullWidth` x `fullHeight` holding content of `contentWidth` x
// `contentHeight`: a bar shows when the content does not fit beside the other bar, so one bar
// can bring the other in. Every back end decides it here, so the game scrolls alike on each.
ScrollBarLayout LayOutScrollBars(int contentWidth, int contentHeight, int fullWidth, int fullHeight,
                                 int verticalBarWidth, int horizontalBarHeight);

}  // namespace forms
