#pragma once

namespace forms::fltk {

// Makes the forms library measure captions with the fonts the window will draw them in.
void InstallTextMeasurer();

}  // namespace forms::fltk
