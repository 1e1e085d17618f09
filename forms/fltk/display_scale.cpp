#include "forms/fltk/display_scale.h"

#include "forms/display_scale.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>

namespace forms::fltk {

namespace {

double ReadDpi() {
  // The server's resource string, which desktops set and xrdb loads. XGetDefault would fall back
  // on the user's resource files, and the game reads no files of its own.
  const char* resources = fl_display != nullptr ? XResourceManagerString(fl_display) : nullptr;
  if (resources == nullptr) return 0.0;
  XrmInitialize();
  const XrmDatabase database = XrmGetStringDatabase(resources);
  if (database == nullptr) return 0.0;
  double dpi = 0.0;
  char* type = nullptr;
  XrmValue value{};
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) != 0 && value.addr != nullptr) {
    dpi = std::strtod(value.addr, nullptr);
  }
  XrmDestroyDatabase(database);
  return dpi;
}

}  // namespace

double ReadDisplayScale(const Rect& mainWindowBounds) {
  const double dpi = ReadDpi();
  // The screen the main window opens on, where it is maximized.
  int X = 0, Y = 0, W = 0, H = 0;
  Fl::screen_work_area(X, Y, W, H, mainWindowBounds.left, mainWindowBounds.top);
  return ScaleForDpi(dpi, mainWindowBounds, {X, Y, W, H});
}

}  // namespace forms::fltk
