#include "forms/fltk/accessibility_form.h"
#include "forms/fltk/display.h"
#include "forms/fltk/display_scale.h"
#include "forms/fltk/error_box.h"
#include "forms/fltk/fonts.h"
#include "forms/fltk/form_peer.h"
#include "forms/fltk/options.h"
#include "forms/fltk/pointer_filter.h"
#include "forms/fltk/text_measurer.h"
#include "forms/fltk/toolkit_scale.h"
#include "forms/form.h"
#include "forms/peer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <cerrno>
#include <memory>
#include <string>

namespace forms {

namespace {

class FltkPlatform : public Platform {
 public:
  explicit FltkPlatform(const Rect& mainWindowBounds) {
    fltk::PresetOptions();
    fltk::OpenDisplay();
    fltk::RequireSomeFont();
    scale_ = fltk::ReadDisplayScale(mainWindowBounds);
    fltk::ScaleToolkit(scale_);
    // The classic dialog grey, so that FLTK's bevels shade from the same face as the forms.
    Fl::background(colors::ButtonFace.r, colors::ButtonFace.g, colors::ButtonFace.b);
    fltk::InstallTextMeasurer(scale_);
    fltk::InstallPointerFilter();
    // Desktops match windows to their menu entries by class: name it after the program.
    Fl_Window::default_xclass(program_invocation_short_name);
  }

  std::unique_ptr<FormPeer> Realize(Form& form, bool mainForm) override {
    return fltk::MakeFormPeer(form, mainForm, scale_);
  }

  void Run(Form& mainForm) override {
    mainForm.Show();
    fltk::StartAccessibility();
    while (mainForm.Showing() && Fl::wait() != 0) {
    }
    // Closing the main window ends the program, whatever else is still open.
    while (Fl_Window* window = Fl::first_window()) window->hide();
  }

  void ShowError(const std::string& title, const std::string& message) override {
    fltk::ShowErrorBox(message, title, scale_);
  }

 private:
  // Display pixels per logical pixel, the same for every window of the game.
  double scale_ = 1.0;
};

}  // namespace

std::unique_ptr<Platform> MakeDefaultPlatform(const Rect& mainWindowBounds) {
  return std::make_unique<FltkPlatform>(mainWindowBounds);
}

}  // namespace forms
