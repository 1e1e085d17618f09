#include "forms/fltk/key_events.h"

#include "forms/application.h"
#include "forms/fltk/form_window.h"
#include "forms/fltk/pointer_events.h"
#include "forms/form.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace forms::fltk {

namespace {

// FLTK names a key by what it types without Shift, and on a French keyboard the key marked 1
// types '&' without it: the digit is on the key's Shift level, where X has it too.
KeyCode DigitOnShiftLevel() {
  if (fl_xevent == nullptr || (fl_xevent->type != KeyPress && fl_xevent->type != KeyRelease))
    return 0;
  const auto code = static_cast<KeyCode>(fl_xevent->xkey.keycode);
  const KeySym shifted = XkbKeycodeToKeysym(fl_display, static_cast<::KeyCode>(code), 0, 1);
  if (shifted >= XK_0 && shifted <= XK_9)
    return keys::Digit0 + static_cast<KeyCode>(shifted - XK_0);
  return 0;
}

}  // namespace

KeyCode CurrentKey() {
  const int key = Fl::event_key();
  if (key >= '0' && key <= '9') return keys::Digit0 + static_cast<KeyCode>(key - '0');
  if (key >= FL_KP + '0' && key <= FL_KP + '9') {
    return keys::Numpad0 + static_cast<KeyCode>(key - FL_KP - '0');
  }
  if (key >= 'a' && key <= 'z') return keys::A + static_cast<KeyCode>(key - 'a');
  if (key >= FL_F + 1 && key <= FL_F + 12) return keys::F1 + static_cast<KeyCode>(key - FL_F - 1);
  switch (key) {
    case FL_BackSpace:
      return keys::Backspace;
    case FL_Tab:
      return keys::Tab;
    case FL_Enter:
    case FL_KP_Enter:
      return keys::Return;
    case FL_Escape:
      return keys::Escape;
    case ' ':
      return keys::Space;
    case FL_Left:
      return keys::Left;
    case FL_Up:
      return keys::Up;
    case FL_Right:
      return keys::Right;
    case FL_Down:
      return keys::Down;
    case FL_Delete:
      return keys::Delete;
    case FL_Home:
      return keys::Home;
    case FL_End:
      return keys::End;
    case FL_Page_Up:
      return keys::PageUp;
    case FL_Page_Down:
      return keys::PageDown;
    case FL_Insert:
      return keys::Insert;
    default:
      return DigitOnShiftLevel();
  }
}

bool PreviewKey(Fl_Window* window) {
  // X repeats a held key as releases and presses, and FLTK drops such a release only when the
  // press behind it has already arrived. Asked to, the server sends the presses alone (before
  // the first key's repeats begin), which the core then tells from new presses.
  static bool askedForPressesAlone = false;
  if (!askedForPressesAlone && fl_display != nullptr) {
    XkbSetDetectableAutoRepeat(fl_display, True, nullptr);
    askedForPressesAlone = true;
  }
  // A menu opened from the keyboard has the keys to itself.
  if (Fl::event() != FL_KEYUP && Fl::grab() != nullptr) return false;
  Fl_Window* target = Fl::modal() != nullptr ? Fl::modal() : window;
  auto* formWindow = dynamic_cast<FormWindow*>(target);
  if (formWindow == nullptr) return false;
  const KeyCode key = CurrentKey();
  if (key == 0) return false;
  Form& form = formWindow->Source();
  if (Fl::event() == FL_KEYUP) {
    form.KeyUp(key);
    return false;
  }
  const ShiftState shift = CurrentShift();
  bool taken = false;
  RunGuarded([&] { taken = form.KeyDown(key, shift); });
  return taken;
}

}  // namespace forms::fltk
