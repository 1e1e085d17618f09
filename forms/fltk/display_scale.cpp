#include "forms/fltk/display_scale.h"

#include <FL/x.H>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace forms::fltk {

namespace {

constexpr double LogicalDpi = 96.0;
// No screen is that dense; a larger value is a typing error that would only make the window
// too big to use.
constexpr double LargestScale = 8.0;

}  // namespace

double ScaleForDpi(double dpi) {
  if (!(dpi > LogicalDpi)) return 1.0;
  const double quarters = std::round(dpi / LogicalDpi * 4.0) / 4.0;
  return std::clamp(quarters, 1.0, LargestScale);
}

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
