#pragma once

namespace forms::fltk {

// Reading the X event behind the FLTK event being handled.

// The FocusOut behind FL_UNFOCUS really takes the keyboard away from the window. Focus moving
// into a part of the same window, following the pointer while the focus is the pointer root
// (no window manager), or coming back after a grab ends is no loss; anything else, another
// client's keyboard grab included, is.
bool FocusOutIsLoss();

// The LeaveNotify behind FL_LEAVE comes from someone else's active pointer grab.
bool PointerTakenByGrab();

}  // namespace forms::fltk
