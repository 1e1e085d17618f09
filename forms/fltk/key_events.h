#pragma once

#include "forms/keyboard.h"

class Fl_Window;

namespace forms::fltk {

// The key of the FL_KEYBOARD event being handled, as the core names keys; 0 for a key the core
// has no name for.
KeyCode CurrentKey();

// Gives the key of the FL_KEYBOARD event being handled to the form of the window that gets it
// (the modal one, if a form is shown modally) before any widget sees it; true when the form
// took it.
bool PreviewKey(Fl_Window* window);

}  // namespace forms::fltk
