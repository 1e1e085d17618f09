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

// Asks again, for about a minute, that a window just shown be mapped, for as long as it is
// neither mapped nor taken over by a window manager. A manager started at the same moment as
// the game (a session's autostart) may receive the window's map request while it starts up and
// never act on it, which would leave the window unmapped for good.
void KeepAskingToMap(Fl_Window& window);

// Tells the window manager that the window is a dialog: no minimize or maximize box, no resize
// frame. FLTK itself only takes away resizing and maximizing.
void MarkAsDialog(Fl_Window& window);

}  // namespace forms::fltk
