// The benchmarks' yardstick: a bare Xlib + Xft window of the game's size showing the game's
// start position, painted straight onto the window. A disc can be dragged, repainting only the
// rectangles it leaves and enters, so that the drag figures have a floor measured alongside.
// Before any X header.
#include "bench/board_layout.h"

#include "bench/reference/scene.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

namespace {

struct Drag {
  int disc = -1;
  int lastX = 0, lastY = 0;
};

Region RegionOf(const reference::Box& b) {
  Region r = XCreateRegion();
  XRectangle rect{static_cast<short>(b.x), static_cast<short>(b.y),
                  static_cast<unsigned short>(b.width), static_cast<unsigned short>(b.height)};
  XUnionRectWithRegion(&rect, r, r);
  return r;
}

void MoveDisc(reference::Scene& scene, Display* display, Window window, Drag& drag, int x, int y) {
  const reference::Box before = scene.DiscBox(drag.disc);
  scene.MoveDisc(drag.disc, x - drag.lastX, y - drag.lastY);
  drag.lastX = x;
  drag.lastY = y;
  Region dirty = RegionOf(before);
  Region after = RegionOf(scene.DiscBox(drag.disc));
  XUnionRegion(dirty, after, dirty);
  scene.Paint(window, dirty);
  XDestroyRegion(after);
  XDestroyRegion(dirty);
  XFlush(display);
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "reference: no X display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  // Maximized with no window manager, the game fills the screen from its top-left corner.
  const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  XSetWindowAttributes attributes{};
  attributes.event_mask =
      ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | StructureNotifyMask;
  const Window window =
      XCreateWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                    static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWEventMask, &attributes);
  // The same title as the game's, so that the probe finds both windows the same way.
  XStoreName(display, window, layout::main_window::Window.caption);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);

  {
    reference::Scene scene(display, screen, width, height);
    XMapWindow(display, window);

    Region exposed = XCreateRegion();
    Drag drag;
    bool running = true;
    while (running) {
      XEvent event;
      XNextEvent(display, &event);
      switch (event.type) {
        case Expose: {
          XRectangle r{static_cast<short>(event.xexpose.x), static_cast<short>(event.xexpose.y),
                       static_cast<unsigned short>(event.xexpose.width),
                       static_cast<unsigned short>(event.xexpose.height)};
          XUnionRectWithRegion(&r, exposed, exposed);
          if (event.xexpose.count == 0) {
            scene.Paint(window, exposed);
            XFlush(display);
            XDestroyRegion(exposed);
            exposed = XCreateRegion();
          }
          break;
        }
        case ButtonPress:
          if (event.xbutton.button == Button1) {
            drag.disc = scene.DiscAt(event.xbutton.x, event.xbutton.y);
            drag.lastX = event.xbutton.x;
            drag.lastY = event.xbutton.y;
          }
          break;
        case MotionNotify:
          if (drag.disc >= 0)
            MoveDisc(scene, display, window, drag, event.xmotion.x, event.xmotion.y);
          break;
        case ButtonRelease:
          if (event.xbutton.button == Button1) drag.disc = -1;
          break;
        case ClientMessage:
          if (static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) running = false;
          break;
        default:
          break;
      }
    }
    XDestroyRegion(exposed);
  }
  XCloseDisplay(display);
  return 0;
}
