#pragma once

class Fl_Window;

namespace forms::fltk {

class CanvasWidget;

// Keeps a pointer capture whole across FLTK's own event routing: while a canvas's router holds
// a capture, presses and releases of other buttons go nowhere, the capturing button's motion
// and release reach the canvas wherever FLTK would send them, and a window that loses the
// pointer or the focus ends the capture.
void InstallPointerFilter();

// The canvas whose press started the current capture.
void NoteCaptureHolder(CanvasWidget& canvas);
// A canvas going away can hold no capture.
void ForgetCanvas(CanvasWidget& canvas);
// Ends the capture if its canvas is in `window`, which is being hidden or closed.
void EndCaptureIn(const Fl_Window& window);

}  // namespace forms::fltk
