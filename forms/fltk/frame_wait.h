#pragma once

class Fl_Window;

namespace forms::fltk {

// Returns once the display has refreshed after the drawing the server has carried out, so that
// what was drawn in the window stays on the screen for at least a frame; never later than
// LongestFrameWait. Sleeps meanwhile, and leaves every event but its own in the queue for FLTK.
void WaitForNextFrame(const Fl_Window& window);

}  // namespace forms::fltk
