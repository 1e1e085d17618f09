#pragma once

namespace forms::fltk {

// Display pixels per logical pixel for a screen of `dpi` dots per inch: dpi / 96 to the nearest
// quarter, and 1 for anything up to 96 or not a number.
double ScaleForDpi(double dpi);

// The scale the desktop asks for through the X server's Xft.dpi resource, read once when the
// display is opened.
double ReadDisplayScale();

}  // namespace forms::fltk
