#include "forms/fltk/display_scale.h"

#include "forms/display_scale.h"

#include <FL/x.H>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>

namespace forms::fltk {

double ReadDisplayScale() {
  // The server's resource string, which desktops set and xrdb loads. XGetDefault would fall back
  // on the user's resource files, and the game reads no files of its own.
  const char* resources = fl_display != nullptr ? XResourceManagerString(fl_display) : nullptr;
  if (resources == nullptr) return 1.0;
  XrmInitialize();
  const XrmDatabase database = XrmGetStringDatabase(resources);
  if (database == nullptr) return 1.0;
  double dpi = 0.0;
  char* type = nullptr;
  XrmValue value{};
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) != 0 && value.addr != nullptr) {
    dpi = std::strtod(value.addr, nullptr);
  }
  XrmDestroyDatabase(database);
  return ScaleForDpi(dpi);
}

}  // namespace forms::fltk
