/*
 * Places a form's window, then shows it and hints the window manager, in an order that matters:
 * hint names are looked up before show(), so the hints follow the map request without a round
 * trip. Maximizing is asked of a running manager, or done here by resizing to the work area when
 * none runs.
 */
#include "forms/fltk/window_placement.h"

#include "forms/fltk/client_area.h"
#include "forms/fltk/client_mapping.h"
#include "forms/fltk/form_window.h"
#include "forms/fltk/window_manager.h"
#include "forms/form.h"

#include <FL/Fl.H>

namespace forms::fltk {

void ShowPlaced(FormWindow& window, const Form& form, bool firstTime) {
  bool askManagerToMaximize = false;
  const Rect normal = ScaledRect(form.NormalBounds, window.Scale());
  if (form.Position == FormPosition::ScreenCenter) {
    int X = 0, Y = 0, W = 0, H = 0;
    Fl::screen_work_area(X, Y, W, H);
    // Centres by the window's current size, not NormalBounds: a 400 by 300 window in a 1920 by
    // 1040 work area at the origin goes to 760, 370.
    window.position(X + (W - window.w()) / 2, Y + (H - window.h()) / 2);
  } else if (form.Border == BorderStyle::Sizeable) {
    window.resize(normal.left, normal.top, normal.width, normal.height);
  } else {
    window.position(normal.left, normal.top);
  }
  if (firstTime && form.InitialState == WindowState::Maximized &&
      form.Border == BorderStyle::Sizeable) {
    if (WindowManagerRunning()) {
      // The manager keeps the normal bounds for when the player restores the window.
      askManagerToMaximize = true;
    } else {
      // Nobody to ask: the window takes the screen's work area itself.
      int X = 0, Y = 0, W = 0, H = 0;
      // The work area of the screen holding the normal bounds' top-left corner.
      Fl::screen_work_area(X, Y, W, H, normal.left, normal.top);
      window.resize(X, Y, W, H);
    }
  }
  window.Client().UpdateLayout();
  PrepareWindowManagerHints();
  window.show();
  // After show(): these calls return at once while the window is not shown.
  KeepAskingToMap(window);
  if (askManagerToMaximize) RequestMaximized(window);
  if (form.Border == BorderStyle::Dialog) MarkAsDialog(window);
}

}  // namespace forms::fltk
