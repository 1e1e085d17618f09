#pragma once

#include <string>

#include "forms/control.h"

namespace forms {

enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

class Button : public Control {
 public:
  using Control::Control;
  bool IsWindowed() const override { return true; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  // Pressed by Enter anywhere in its form.
  bool Default = false;
  // Closes a modal form with this result when clicked.
  int ModalResultValue = mrNone;
  int TabOrder = 0;
  NotifyEvent OnClick;

  // What a click does: the handler, then the modal result.
  void Click();

 private:
  std::string caption_;
};

}  // namespace forms
