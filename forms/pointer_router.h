#pragma once

#include "forms/control.h"

namespace forms {

class Form;

// Routes a form's raw pointer events to its non-windowed controls the way the platform's
// window procedure does: a press goes to the topmost showing control under the pointer that
// handles the mouse, and that control then captures the pointer until the same button is
// released. Positions in and out are client coordinates; handlers get them relative to the
// control.
class PointerRouter {
 public:
  explicit PointerRouter(Form& form) : form_(form) {}

  void Press(MouseButton button, ShiftState shift, int x, int y);
  void Move(ShiftState shift, int x, int y);
  void Release(MouseButton button, ShiftState shift, int x, int y);

  // Ends a capture that will not see its release (the window lost the pointer, was hidden, or
  // a command is about to change the board): the holder gets the release it would have got at
  // the last pointer position, so every press is still paired with exactly one release.
  void CancelCapture();

  // Drops any reference to a control that is about to be destroyed.
  void Forget(const Control& control);

  Control* Captured() const { return captured_; }
  Control* ControlAt(int x, int y) const;

 private:
  Form& form_;
  Control* captured_ = nullptr;
  MouseButton capturedButton_ = MouseButton::Left;
  ShiftState lastShift_ = 0;
  int lastX_ = 0;
  int lastY_ = 0;
};

}  // namespace forms
