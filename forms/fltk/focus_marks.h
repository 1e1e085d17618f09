#pragma once

namespace forms::fltk {

// FLTK 1.3 draws the dots of a focus box and the text caret one display pixel wide whatever the
// display scale, too thin to find on a dense screen. These draw them `thickness` display pixels
// wide, in the current colour.

// Dots on the inside edge of the box, as FLTK's dotted focus box is at 1.
void DrawFocusDots(int x, int y, int w, int h, int thickness);

}  // namespace forms::fltk
