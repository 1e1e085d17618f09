#pragma once

#include "forms/display_scale.h"
#include "forms/geometry.h"

namespace forms::win32 {

// Tells Windows that the program draws at the system's DPI itself, so that the system neither
// stretches its windows nor reports 96 dpi to it; then reads that DPI once and turns it into
// the scale every window of the program uses, as far as the main window (`mainWindowBounds`,
// logical pixels, frame included) still fits the primary screen's work area with the system's
// frame at that DPI around its client area. Called before the first window
// is made.
void ReadDisplayScale(const Rect& mainWindowBounds);

// Display pixels per logical pixel, 1 until ReadDisplayScale has run.
double DisplayScale();

// Whether the program's windows have the system's title bar, frame and menu bar: false where
// these alone, at the desktop's DPI, leave no room on the screen for the main window's client
// area.
bool HasSystemFrames();

// Where the game's logical client pixels meet a window's pixels: the scroll offset is in
// window pixels, as the scroll bars count them.
struct ClientMapping {
  double scale = 1.0;
  int scrollX = 0;
  int scrollY = 0;

  int ToWindowLength(int length) const { return ScaledLength(length, scale); }
  Rect ToWindow(const Rect& r) const {
    const int left = ScaledLength(r.left, scale), top = ScaledLength(r.top, scale);
    return {left - scrollX, top - scrollY, ScaledLength(r.Right(), scale) - left,
            ScaledLength(r.Bottom(), scale) - top};
  }
  // The logical pixel a window pixel lies in.
  int ToLogicalX(int x) const { return ToLogicalLength(x + scrollX); }
  int ToLogicalY(int y) const { return ToLogicalLength(y + scrollY); }
  int ToLogicalLength(int length) const;
  // The smallest logical rectangle that covers a window rectangle.
  Rect ToLogical(const Rect& r) const;
};

}  // namespace forms::win32
