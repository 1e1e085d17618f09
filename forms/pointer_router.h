#pragma once

#include "forms/control.h"

namespace forms {

class Form;

// Routes a form's raw pointer events to its non-windowed controls the way the platform's
// window procedure does: a press goes to the topmost showing control under the pointer that
// handles the mouse, and that control then captures the pointer until the same button is
// released. Positions in and out are client coordinates; handlers get them relative to the
// control.
//
// The keyboard can stand in for the mouse: a form's key handler presses, moves and releases at
// points it names (PressByKey, MoveByKey, ReleaseByKey), and the control under the point gets the
// same left-button press, moves and release, with the same capture, as from the mouse. One
// capture at a time, whichever took it first: while the keys hold it, the mouse's presses,
// moves and releases reach no control; while the mouse holds it, PressByKey takes nothing.
class PointerRouter {
 public:
  explicit PointerRouter(Form& form) : form_(form) {}

  void Press(MouseButton button, ShiftState shift, int x, int y);
  void Move(ShiftState shift, int x, int y);
  void Release(MouseButton button, ShiftState shift, int x, int y);

  // Ends a capture that will not see its release (the window lost the pointer, was hidden, or
  // a command is about to change the board): the holder gets the release it would have got at
  // the last pointer position, so every press is still paired with exactly one release.
  // A key hold ends here too, released where the keys last put it.
  void CancelCapture();

  // A left-button press at (x, y) on the keyboard's behalf; true when a control took the
  // capture. Nothing happens while any capture is held.
  bool PressByKey(int x, int y);
  // Moves the keys' pointer by (dx, dy), the holder following as with the mouse's moves.
  void MoveByKey(int dx, int dy);
  // Releases the keys' capture where their pointer is.
  void ReleaseByKey();
  bool HeldByKeys() const { return captured_ != nullptr && byKeys_; }
  bool HeldByMouse() const { return captured_ != nullptr && !byKeys_; }

  // Drops any reference to a control that is about to be destroyed.
  void Forget(const Control& control);

  Control* Captured() const { return captured_; }
  Control* ControlAt(int x, int y) const;

 private:
  Form& form_;
  Control* captured_ = nullptr;
  MouseButton capturedButton_ = MouseButton::Left;
  bool byKeys_ = false;
  int keyX_ = 0;
  int keyY_ = 0;
  ShiftState lastShift_ = 0;
  int lastX_ = 0;
  int lastY_ = 0;
};

}  // namespace forms
