#include "forms/fltk/display.h"

#include "forms/exception.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

namespace forms::fltk {

void OpenDisplay() {
  if (fl_display != nullptr) return;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    throw Exception(std::string("Impossible d'ouvrir l'écran X (DISPLAY=") +
                    (name != nullptr ? name : "") +
                    "): lancez le jeu dans une session graphique, ou sous Xvfb");
  }
  fl_open_display(display);
}

void WaitForServer() {
  if (fl_display != nullptr) XSync(fl_display, False);
}

}  // namespace forms::fltk
