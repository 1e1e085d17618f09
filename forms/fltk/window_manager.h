#pragma once

class Fl_Window;

namespace forms::fltk {

// Some client manages the top-level windows of the screen.
bool WindowManagerRunning();

// Asks the window manager, in the EWMH way, to show the window maximized. Called right after
// Fl_Window::show(): the state goes on the window as a property, for a manager that has not
// taken the window over yet, and as a request, for one that has.
void RequestMaximized(Fl_Window& window);

}  // namespace forms::fltk
