#include "forms/fltk/pointer_filter.h"

#include "forms/fltk/canvas_widget.h"
#include "forms/fltk/key_events.h"
#include "forms/fltk/pointer_events.h"
#include "forms/fltk/x11_events.h"
#include "forms/key_repeats.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

namespace forms::fltk {

namespace {

CanvasWidget* lastHolder = nullptr;

CanvasWidget* CaptureHolder() {
  if (lastHolder != nullptr && !lastHolder->HoldsCapture()) lastHolder = nullptr;
  return lastHolder;
}

int FilterEvent(int event, Fl_Window* window) {
  // The form sees its keys first, whichever widget has the focus.
  if ((event == FL_KEYBOARD || event == FL_KEYUP) && PreviewKey(window)) return 1;
  if (event == FL_UNFOCUS && FocusOutIsLoss()) KeyboardLost();
  CanvasWidget* holder = CaptureHolder();
  // A modal window above the canvas (an error box shown from a mouse handler, a dialog) or an
  // FLTK grab (a menu opened from the keyboard) takes the pointer: the capture must not keep
  // its clicks from them.
  if (holder != nullptr &&
      ((Fl::modal() != nullptr && Fl::modal() != holder->window()) || Fl::grab() != nullptr)) {
    holder->LoseCapture();
    holder = CaptureHolder();
  }
  if (holder == nullptr) return Fl::handle_(event, window);
  switch (event) {
    case FL_PUSH:
      // Only one capture at a time; FLTK would make the pressed widget Fl::pushed().
      return 1;
    case FL_RELEASE: {
      const auto button = ButtonOf(Fl::event_button());
      if (!button || *button != holder->CapturedButton()) return 1;
      if (Fl::pushed() == holder) Fl::pushed(nullptr);
      holder->CapturedRelease(Fl::event_x_root(), Fl::event_y_root());
      return 1;
    }
    case FL_DRAG:
    case FL_MOVE:
      holder->CapturedMove(Fl::event_x_root(), Fl::event_y_root());
      return 1;
    case FL_UNFOCUS:
      if (window == holder->window() && FocusOutIsLoss()) holder->LoseCapture();
      break;
    case FL_LEAVE:
      if (PointerTakenByGrab()) holder->LoseCapture();
      break;
    default:
      break;
  }
  return Fl::handle_(event, window);
}

}  // namespace

void InstallPointerFilter() {
  Fl::event_dispatch(FilterEvent);
}

void NoteCaptureHolder(CanvasWidget& canvas) {
  lastHolder = &canvas;
}

void ForgetCanvas(CanvasWidget& canvas) {
  if (lastHolder == &canvas) lastHolder = nullptr;
}

void EndCaptureIn(const Fl_Window& window) {
  CanvasWidget* holder = CaptureHolder();
  if (holder != nullptr && holder->window() == &window) holder->LoseCapture();
}

}  // namespace forms::fltk
