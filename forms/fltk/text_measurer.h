#pragma once

namespace forms::fltk {

// Makes the forms library measure captions with the fonts the window will draw them in, at the
// display scale; the sizes it gets stay logical.
void InstallTextMeasurer(double scale);

}  // namespace forms::fltk
