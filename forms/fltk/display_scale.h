#pragma once

namespace forms::fltk {

// The scale the desktop asks for through the X server's Xft.dpi resource, read once when the
// display is opened.
double ReadDisplayScale();

}  // namespace forms::fltk
