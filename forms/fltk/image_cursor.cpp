// FLTK can make a window's pointer from a picture, through the X cursor library; it calls the
// library for that alone. The game shows the system's own pointers only, so the game's
// executable answers, ahead of the library, that no such pointer can be made, and the library
// is neither loaded nor relocated at every start. (Xlib still opens it by itself when a themed
// system pointer is asked for.)
#include <X11/Xcursor/Xcursor.h>

extern "C" XcursorImage* XcursorImageCreate(int, int) {
  return nullptr;
}

extern "C" void XcursorImageDestroy(XcursorImage*) {}

extern "C" Cursor XcursorImageLoadCursor(Display*, const XcursorImage*) {
  return None;
}
