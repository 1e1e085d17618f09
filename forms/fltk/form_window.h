#pragma once

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>

#include <memory>

namespace forms {
class Form;
}

namespace forms::fltk {

class ClientArea;

// A form's top-level window: its menu bar, if it has one, above the scrolled client area.
class FormWindow : public Fl_Double_Window {
 public:
  // The main window ignores Escape; any other closes on it as on its title bar's close box.
  // Everything the form gives in logical pixels is shown `scale` times as large.
  FormWindow(Form& form, bool mainWindow, double scale);

  Form& Source() const { return form_; }
  ClientArea& Client() { return *client_; }
  double Scale() const { return scale_; }

  int handle(int event) override;
  void hide() override;

 private:
  static void CloseRequested(Fl_Widget* window, void* self);
  bool PressDefaultButton();

  Form& form_;
  bool mainWindow_;
  double scale_;
  ClientArea* client_ = nullptr;
  std::unique_ptr<Fl_RGB_Image> icon_;
};

}  // namespace forms::fltk
