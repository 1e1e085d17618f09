#include "forms/fltk/display.h"

#include "forms/exception.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <fontconfig/fontconfig.h>

#include <unistd.h>

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace forms::fltk {

namespace {

// FLTK, the window-manager hints and Xlib's own XSetWMProperties look these up one at a time as
// they start, each a round trip to the server. Asked for together, they are answered in one, and
// Xlib keeps the answers.
void AskForAtomsAtOnce(Display* display) {
  static const char* const names[] = {"CLIPBOARD",
                                      "CLIPBOARD_TIMESTAMP",
                                      "COMPOUND_TEXT",
                                      "INCR",
                                      "PRIMARY_TIMESTAMP",
                                      "TARGETS",
                                      "TEXT",
                                      "TIMESTAMP",
                                      "UTF8_STRING",
                                      "WM_DELETE_WINDOW",
                                      "WM_LOCALE_NAME",
                                      "WM_PROTOCOLS",
                                      "XdndActionCopy",
                                      "XdndAware",
                                      "XdndDrop",
                                      "XdndEnter",
                                      "XdndFinished",
                                      "XdndLeave",
                                      "XdndPosition",
                                      "XdndSelection",
                                      "XdndStatus",
                                      "XdndTypeList",
                                      "_MOTIF_WM_HINTS",
                                      "_NET_ACTIVE_WINDOW",
                                      "_NET_SUPPORTING_WM_CHECK",
                                      "_NET_WM_FULLSCREEN_MONITORS",
                                      "_NET_WM_ICON",
                                      "_NET_WM_ICON_NAME",
                                      "_NET_WM_NAME",
                                      "_NET_WM_PID",
                                      "_NET_WM_STATE",
                                      "_NET_WM_STATE_FULLSCREEN",
                                      "_NET_WM_STATE_MODAL",
                                      "_NET_WM_STATE_SKIP_TASKBAR",
                                      "_NET_WM_STATE_MAXIMIZED_VERT",
                                      "_NET_WM_STATE_MAXIMIZED_HORZ",
                                      "_NET_WM_WINDOW_TYPE",
                                      "_NET_WM_WINDOW_TYPE_MENU",
                                      "_NET_WM_WINDOW_TYPE_DIALOG",
                                      "_NET_WORKAREA",
                                      "image/bmp",
                                      "image/png",
                                      "text/plain",
                                      "text/plain;charset=UTF-8",
                                      "text/plain;charset=utf-8",
                                      "text/uri-list"};
  constexpr int count = static_cast<int>(std::size(names));
  Atom atoms[count];
  XInternAtoms(display, const_cast<char**>(names), count, False, atoms);
}

// FLTK's warnings as they were before the display opened.
void (*toolkitWarning)(const char*, ...) = nullptr;

// The executable tells FLTK that there is no input method (input_method.cpp), which FLTK reports
// once as it opens the display; a player would only wonder about it. Any other word goes on.
void WarnUnlessAboutInputMethod(const char* format, ...) {
  char text[256];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (std::strcmp(text, "XOpenIM() failed") != 0) toolkitWarning("%s", text);
}

// Said once the server is gone; kept ready, since nothing should be built then.
std::string lostDisplayLine;

// Xlib calls this when the connection to the server breaks, and ends the program if it
// returns. Its own handler says it in English over two lines and leaves through exit(), whose
// static destructors would still reach for the dead server and half-destroyed windows; nothing
// of the game is worth saving by then.
int DisplayLost(Display*) {
  const ssize_t written = write(STDERR_FILENO, lostDisplayLine.data(), lostDisplayLine.size());
  static_cast<void>(written);
  _exit(1);
}

void EndProgramWhenDisplayIsLost(Display* display) {
  const char* name = DisplayString(display);
  lostDisplayLine = std::string("Connexion à l'écran X perdue (DISPLAY=") +
                    (name != nullptr ? name : "") + "): le jeu s'arrête\n";
  // A write to a server that has gone would otherwise end the program by SIGPIPE, silently and
  // before Xlib could see the error; ignored, the write fails with EPIPE and Xlib calls the
  // handler. The game uses no other pipe or socket.
  std::signal(SIGPIPE, SIG_IGN);
  XSetIOErrorHandler(DisplayLost);
}

// Xft blends the edges of anti-aliased letters with what lies under them by reading those
// pixels back as red, green and blue; a colour-mapped display (8 bits, PseudoColor) has no such
// fields, every blend comes out black, and each caption turns into a black bar. There, letters
// are drawn whole pixels in the text's own colour through the core protocol, which needs only
// that colour's entry in the colour map.
void DrawPlainTextUnlessTrueColour(Display* display) {
  if (fl_visual == nullptr || fl_visual->c_class == TrueColor) return;
  // Xft takes the pattern over.
  FcPattern* defaults = FcPatternCreate();
  if (defaults == nullptr) return;
  FcPatternAddBool(defaults, FC_ANTIALIAS, FcFalse);
  FcPatternAddBool(defaults, XFT_RENDER, FcFalse);
  XftDefaultSet(display, defaults);
  // The system's font configuration may ask for anti-aliasing outright, which would win over a
  // default; a rule applied to every font after it is chosen has the last word.
  static const FcChar8 rule[] =
      "<?xml version=\"1.0\"?><fontconfig><match target=\"font\">"
      "<edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit>"
      "</match></fontconfig>";
  if (FcInit()) FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), rule, FcFalse);
}

}  // namespace

void OpenDisplay() {
  if (fl_display != nullptr) return;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    throw Exception(std::string("Impossible d'ouvrir l'écran X (DISPLAY=") +
                    (name != nullptr ? name : "") +
                    "): lancez le jeu dans une session graphique, ou sous Xvfb");
  }
  AskForAtomsAtOnce(display);
  toolkitWarning = Fl::warning;
  Fl::warning = WarnUnlessAboutInputMethod;
  fl_open_display(display);
  Fl::warning = toolkitWarning;
  EndProgramWhenDisplayIsLost(display);
  DrawPlainTextUnlessTrueColour(display);
}

void WaitForServer() {
  if (fl_display != nullptr) XSync(fl_display, False);
}

}  // namespace forms::fltk
