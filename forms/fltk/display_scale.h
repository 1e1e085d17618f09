#pragma once

#include "forms/geometry.h"

namespace forms::fltk {

// The scale the desktop asks for through the X server's Xft.dpi resource, read once when the
// display is opened, as far as the main window (`mainWindowBounds`, logical pixels) still fits
// the work area of the screen it opens on.
double ReadDisplayScale(const Rect& mainWindowBounds);

}  // namespace forms::fltk
