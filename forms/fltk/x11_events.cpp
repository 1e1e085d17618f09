/*
 * Reads the raw X event behind the FLTK event. Without one, or of another type, focus loss is
 * assumed and a grab is not.
 */
#include "forms/fltk/x11_events.h"

#include <FL/x.H>
#include <X11/Xlib.h>

namespace forms::fltk {

bool FocusOutIsLoss() {
  if (fl_xevent == nullptr || fl_xevent->type != FocusOut) return true;
  const XFocusChangeEvent& e = fl_xevent->xfocus;
  // A return after a grab ends is no loss, whatever its detail.
  if (e.mode == NotifyUngrab) return false;
  return e.detail != NotifyInferior && e.detail != NotifyPointer;
}

bool PointerTakenByGrab() {
  return fl_xevent != nullptr && fl_xevent->type == LeaveNotify &&
         fl_xevent->xcrossing.mode == NotifyGrab;
}

}  // namespace forms::fltk
