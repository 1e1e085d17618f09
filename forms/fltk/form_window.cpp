#include "forms/fltk/form_window.h"

#include "forms/application.h"
#include "forms/fltk/button_widget.h"
#include "forms/fltk/client_area.h"
#include "forms/fltk/client_mapping.h"
#include "forms/fltk/colors.h"
#include "forms/fltk/menu_bar.h"
#include "forms/fltk/pointer_filter.h"
#include "forms/fltk/window_icon.h"
#include "forms/form.h"

#include <FL/Fl.H>

namespace forms::fltk {

namespace {

// Small enough for any screen, large enough to keep the menu bar and a bit of the game.
constexpr int MinimumWidth = 100;
constexpr int MinimumClientHeight = 50;

Rect InitialBounds(const Form& form, int menuBarHeight, double scale) {
  Rect r = ScaledRect(form.NormalBounds, scale);
  if (form.Border == BorderStyle::Dialog && form.DesignClientWidth > 0 &&
      form.DesignClientHeight > 0) {
    r.width = ScaledLength(form.DesignClientWidth, scale);
    r.height = ScaledLength(form.DesignClientHeight, scale) + menuBarHeight;
  }
  return r;
}

}  // namespace

FormWindow::FormWindow(Form& form, bool mainWindow, double scale)
    : Fl_Double_Window(0, 0, 100, 100), form_(form), mainWindow_(mainWindow), scale_(scale) {
  copy_label(form.Caption.c_str());
  color(ToFl(form.FormColor));
  callback(CloseRequested, this);
  const int menuBarHeight = form.Menu != nullptr ? MenuBarHeight(form.FormFont, scale) : 0;
  const Rect bounds = InitialBounds(form, menuBarHeight, scale);
  resize(bounds.left, bounds.top, bounds.width, bounds.height);

  begin();
  if (form.Menu != nullptr) {
    new MenuBarWidget(0, 0, w(), menuBarHeight, *form.Menu, form.FormFont, form.FormColor, scale);
  }
  client_ = new ClientArea(form, scale, 0, menuBarHeight, w(), h() - menuBarHeight);
  end();
  resizable(client_);

  if (form.Border == BorderStyle::Dialog) {
    size_range(w(), h(), w(), h());
  } else {
    size_range(ScaledLength(MinimumWidth, scale),
               menuBarHeight + ScaledLength(MinimumClientHeight, scale));
  }
  icon_ = MakeRgbaImage(form.Icon);
  if (icon_) {
    icon(icon_.get());
    // Windows of forms without an icon of their own show the program's.
    if (mainWindow) default_icon(icon_.get());
  }
}

int FormWindow::handle(int event) {
  if (event == FL_HIDE) EndCaptureIn(*this);
  const int handled = Fl_Double_Window::handle(event);
  if (handled != 0) return handled;
  if ((event == FL_KEYBOARD || event == FL_SHORTCUT) &&
      (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter) &&
      (Fl::event_state() & (FL_CTRL | FL_ALT | FL_META)) == 0) {
    return PressDefaultButton() ? 1 : 0;
  }
  return 0;
}

bool FormWindow::PressDefaultButton() {
  // FLTK's buttons do not take Enter: the one with the focus is pressed here.
  if (auto* focused = dynamic_cast<ButtonWidget*>(Fl::focus());
      focused != nullptr && focused->window() == this && focused->active_r()) {
    focused->Press();
    return true;
  }
  bool pressed = false;
  RunGuarded([&] { pressed = form_.PressDefaultButton(); });
  return pressed;
}

void FormWindow::hide() {
  EndCaptureIn(*this);
  Fl_Double_Window::hide();
}

void FormWindow::CloseRequested(Fl_Widget*, void* self) {
  auto* window = static_cast<FormWindow*>(self);
  // FLTK closes a window on Escape through this same callback; the game's window stays.
  if (window->mainWindow_ && Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  Form& form = window->form_;
  RunGuarded([&form] { form.Close(); });
}

}  // namespace forms::fltk
