#pragma once

class Fl_Window;

namespace forms::fltk {

// Some client manages the top-level windows of the screen.
bool WindowManagerRunning();

// Looks up the names of the hints below. Called before Fl_Window::show(), so that setting them
// right after it takes no round trip to the server: the requests then follow the window's map
// request closely enough for the window manager to read them when it takes the window over.
void PrepareWindowManagerHints();

// Asks the window manager, in the EWMH way, to show the window maximized: as a property, for a
// manager that has not taken the window over yet, and as a request, for one that has.
void RequestMaximized(Fl_Window& window);

// Tells the window manager that the window is a dialog: no minimize or maximize box, no resize
// frame. FLTK itself only takes away resizing and maximizing.
void MarkAsDialog(Fl_Window& window);

}  // namespace forms::fltk
