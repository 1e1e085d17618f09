#pragma once

#include <memory>
#include <string>

#include "forms/geometry.h"

namespace forms {

class Form;
class Control;

// A form realised as a window of some toolkit.
class FormPeer {
 public:
  virtual ~FormPeer() = default;
  // Marks a client rectangle for the next paint.
  virtual void Invalidate(const Rect& r) = 0;
  // Paints what is invalid now and makes it reach the screen before returning.
  virtual void RepaintNow() = 0;
  virtual void ControlAdded(Control& control) = 0;
  virtual void ControlRemoved(Control& control) = 0;
  // A windowed control's bounds, caption, enabled or visible state changed.
  virtual void ControlChanged(Control& control) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Shows the form and handles events, the rest of the application taking no input, until
  // the form has a modal result or is closed.
  virtual void ShowModal() = 0;
  // Screen readers: what they read of the form changed (Form::AccessibleChanged), and a
  // sentence to speak (Form::Announce). A back end with no screen reader listening does
  // nothing here.
  virtual void AccessibleChanged() {}
  virtual void Announce(const std::string& sentence) { (void)sentence; }
};

// The toolkit the application runs on.
class Platform {
 public:
  virtual ~Platform() = default;
  // `mainForm` for the application's main form (Application decides which that is): closing
  // its window ends the program, and the other forms are its dialogs.
  virtual std::unique_ptr<FormPeer> Realize(Form& form, bool mainForm) = 0;
  // Shows the main form and handles events until it is closed.
  virtual void Run(Form& mainForm) = 0;
  // The error box, with the title and message the application gives.
  virtual void ShowError(const std::string& title, const std::string& message) = 0;
  // Whether the program goes on once `Run` has returned, and main with it: a page, whose event
  // loop is the browser's, shows the main form and returns. The application then keeps its
  // forms, and itself, for as long as the program runs.
  virtual bool OutlivesMain() const { return false; }
};

// Provided by the back end the program links with. Its display scale is the one at which the
// main window, laid out with `mainWindowBounds` (logical pixels), fits on the screen.
std::unique_ptr<Platform> MakeDefaultPlatform(const Rect& mainWindowBounds);

}  // namespace forms
