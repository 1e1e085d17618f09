#include "forms/fltk/window_manager.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace forms::fltk {

namespace {

struct HintNames {
  Atom state = 0;
  Atom maximizedVertically = 0;
  Atom maximizedHorizontally = 0;
  Atom windowType = 0;
  Atom dialogType = 0;
  Atom motifHints = 0;
  Atom wmState = 0;
};

HintNames& Names() {
  static HintNames names;
  return names;
}

// Whether the window shows, or a manager has it: reparented into its frame, or given the
// WM_STATE a manager puts on the windows it manages. The manager then decides when it shows
// (not while it is minimized or on another desktop), and asking again would override it.
bool MappedOrManaged(Window xid) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(fl_display, xid, &attributes) == 0) return true;
  if (attributes.map_state != IsUnmapped) return true;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(fl_display, xid, &root, &parent, &children, &count) == 0) return true;
  if (children != nullptr) XFree(children);
  if (parent != root) return true;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* state = nullptr;
  XGetWindowProperty(fl_display, xid, Names().wmState, 0, 0, False, AnyPropertyType, &type, &format,
                     &items, &left, &state);
  if (state != nullptr) XFree(state);
  return type != None;
}

// Looks after a quarter of a second, then twice as long each time up to two seconds: the map
// request is sent again at most this many times, about a minute in all.
constexpr double FirstMapCheck = 0.25;
constexpr double LongestMapCheck = 2.0;
constexpr int MapRequests = 32;

struct MapWatch {
  explicit MapWatch(Fl_Window& window) : tracker(&window) {}
  Fl_Widget_Tracker tracker;
  double interval = FirstMapCheck;
  int requestsLeft = MapRequests;
};

void CheckMapped(void* data) {
  auto* watch = static_cast<MapWatch*>(data);
  auto* window = static_cast<Fl_Window*>(watch->tracker.widget());
  if (watch->tracker.deleted() || !window->shown() || MappedOrManaged(fl_xid(window)) ||
      watch->requestsLeft == 0) {
    delete watch;
    return;
  }
  // A manager running now gets a new map request, in its event loop; with none, the server
  // maps the window. A manager that already has the first request takes the second as one to
  // show the window it manages.
  XMapWindow(fl_display, fl_xid(window));
  XFlush(fl_display);
  --watch->requestsLeft;
  watch->interval = std::min(2 * watch->interval, LongestMapCheck);
  Fl::add_timeout(watch->interval, CheckMapped, watch);
}

}  // namespace

bool WindowManagerRunning() {
  // A window manager is whoever redirects the root window's substructure; only one client can.
  XWindowAttributes root;
  if (XGetWindowAttributes(fl_display, RootWindow(fl_display, fl_screen), &root) == 0) return false;
  return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

void PrepareWindowManagerHints() {
  HintNames& names = Names();
  if (names.state != 0) return;
  names.state = XInternAtom(fl_display, "_NET_WM_STATE", False);
  names.maximizedVertically = XInternAtom(fl_display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
  names.maximizedHorizontally = XInternAtom(fl_display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);
  names.windowType = XInternAtom(fl_display, "_NET_WM_WINDOW_TYPE", False);
  names.dialogType = XInternAtom(fl_display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  names.motifHints = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  names.wmState = XInternAtom(fl_display, "WM_STATE", False);
}

void RequestMaximized(Fl_Window& window) {
  const HintNames& names = Names();
  if (!window.shown() || names.state == 0) return;
  const Window xid = fl_xid(&window);
  const unsigned long both[] = {names.maximizedVertically, names.maximizedHorizontally};
  // Appended: FLTK may already have put a state there (modal).
  XChangeProperty(fl_display, xid, names.state, XA_ATOM, 32, PropModeAppend,
                  reinterpret_cast<const unsigned char*>(both), 2);

  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = xid;
  request.xclient.message_type = names.state;
  request.xclient.format = 32;
  request.xclient.data.l[0] = 1;  // _NET_WM_STATE_ADD
  request.xclient.data.l[1] = static_cast<long>(names.maximizedVertically);
  request.xclient.data.l[2] = static_cast<long>(names.maximizedHorizontally);
  request.xclient.data.l[3] = 1;  // from an ordinary application
  XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(fl_display);
}

void KeepAskingToMap(Fl_Window& window) {
  if (!window.shown() || Names().wmState == 0) return;
  Fl::add_timeout(FirstMapCheck, CheckMapped, new MapWatch(window));
}

void MarkAsDialog(Fl_Window& window) {
  const HintNames& names = Names();
  if (!window.shown() || names.windowType == 0) return;
  const Window xid = fl_xid(&window);
  const unsigned long dialog[] = {names.dialogType};
  XChangeProperty(fl_display, xid, names.windowType, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(dialog), 1);

  // Motif hints, which most managers still read, as lists of what the window keeps: moving and
  // closing, a border, a title and its menu. Some managers ignore the "all but" form.
  constexpr unsigned long FunctionsAndDecorations = 1 | 2;
  constexpr unsigned long Move = 4, Close = 32;
  constexpr unsigned long Border = 2, Title = 8, WindowMenu = 16;
  const unsigned long hints[] = {FunctionsAndDecorations, Move | Close, Border | Title | WindowMenu,
                                 0, 0};
  XChangeProperty(fl_display, xid, names.motifHints, names.motifHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
  XFlush(fl_display);
}

}  // namespace forms::fltk
