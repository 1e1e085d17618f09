#pragma once

#include <memory>
#include <string>

namespace forms {
class Control;
class Form;
}  // namespace forms

namespace forms::fltk {

class FormWindow;

// What screen readers see of one form: nothing at all until assistive technologies are asked
// for, then AT-SPI objects kept up to date with the form. The form's peer forwards its hooks
// here.
class FormAccessibility {
 public:
  FormAccessibility(Form& form, FormWindow& window);
  ~FormAccessibility();
  FormAccessibility(const FormAccessibility&) = delete;
  FormAccessibility& operator=(const FormAccessibility&) = delete;

  // Names, captions, states or the controls may have changed.
  void Changed();
  // A control is about to go.
  void Removed(const Control& control);
  void Announce(const std::string& sentence);

  struct Tree;

 private:
  friend struct Accessibility;
  Form& form_;
  FormWindow& window_;
  std::unique_ptr<Tree> tree_;
};

// Starts listening for assistive technologies, once the main window is up.
void StartAccessibility();

}  // namespace forms::fltk
