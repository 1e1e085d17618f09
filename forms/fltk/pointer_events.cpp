/*
 * Turns the FLTK event being handled into the forms library's terms: its button number into a
 * MouseButton, and its state bits into a ShiftState.
 */
#include "forms/fltk/pointer_events.h"

#include <FL/Fl.H>

namespace forms::fltk {

std::optional<MouseButton> ButtonOf(int flButton) {
  switch (flButton) {
    case FL_LEFT_MOUSE:
      return MouseButton::Left;
    case FL_MIDDLE_MOUSE:
      return MouseButton::Middle;
    case FL_RIGHT_MOUSE:
      return MouseButton::Right;
    default:
      return std::nullopt;
  }
}

ShiftState CurrentShift() {
  const int state = Fl::event_state();
  ShiftState result = 0;
  if (state & FL_SHIFT) result |= shift::Shift;
  if (state & FL_ALT) result |= shift::Alt;
  if (state & FL_CTRL) result |= shift::Ctrl;
  // Held buttons share the set with the modifier keys, so the left button held with Shift gives
  // Shift | Left.
  if (state & FL_BUTTON1) result |= shift::Left;
  if (state & FL_BUTTON2) result |= shift::Middle;
  if (state & FL_BUTTON3) result |= shift::Right;
  return result;
}

}  // namespace forms::fltk
