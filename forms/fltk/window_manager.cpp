#include "forms/fltk/window_manager.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace forms::fltk {

bool WindowManagerRunning() {
  // A window manager is whoever redirects the root window's substructure; only one client can.
  XWindowAttributes root;
  if (XGetWindowAttributes(fl_display, RootWindow(fl_display, fl_screen), &root) == 0) return false;
  return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

void RequestMaximized(Fl_Window& window) {
  if (!window.shown()) return;
  const Window xid = fl_xid(&window);
  const Atom state = XInternAtom(fl_display, "_NET_WM_STATE", False);
  const Atom vertical = XInternAtom(fl_display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  const Atom horizontal = XInternAtom(fl_display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  const unsigned long both[] = {vertical, horizontal};
  XChangeProperty(fl_display, xid, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(both), 2);

  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = xid;
  request.xclient.message_type = state;
  request.xclient.format = 32;
  request.xclient.data.l[0] = 1;  // _NET_WM_STATE_ADD
  request.xclient.data.l[1] = static_cast<long>(vertical);
  request.xclient.data.l[2] = static_cast<long>(horizontal);
  request.xclient.data.l[3] = 1;  // from an ordinary application
  XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(fl_display);
}

}  // namespace forms::fltk
