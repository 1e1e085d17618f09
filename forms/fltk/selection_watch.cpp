// FLTK can tell a program whenever another one takes the clipboard or the primary selection
// (Fl::add_clipboard_notify), and for that it watches their owners through the X fixes
// extension, which it asks for as the display opens: two round trips to the server before the
// first paint. The game listens for no such change; copying from the rules box and pasting
// anywhere work the same without the watch. FLTK asks through this function only, and the
// game's executable answers it, ahead of the extension's library, that the extension is not
// there, and is never linked to the extension's library (nor is anything else at start-up:
// the Present library, opened for the replay, brings its own).
#include <X11/Xlib.h>

extern "C" Bool XFixesQueryExtension(Display*, int*, int*) {
  return False;
}

// Asked for only once the extension was found, which it never is.
extern "C" void XFixesSelectSelectionInput(Display*, Window, Atom, unsigned long) {}
