#include "forms/pointer_router.h"

#include "forms/form.h"

namespace forms {

Control* PointerRouter::ControlAt(int x, int y) const {
  const auto& controls = form_.Controls();
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    Control& c = **it;
    if (c.IsWindowed() || !c.HandlesMouse() || !c.Showing()) continue;
    if (c.ClientBounds().Contains(x, y)) return &c;
  }
  return nullptr;
}

void PointerRouter::Press(MouseButton button, ShiftState shift, int x, int y) {
  lastShift_ = shift;
  lastX_ = x;
  lastY_ = y;
  if (captured_ != nullptr) return;
  Control* target = ControlAt(x, y);
  if (target == nullptr) return;
  captured_ = target;
  capturedButton_ = button;
  byKeys_ = false;
  const Rect at = target->ClientBounds();
  if (target->OnMouseDown) target->OnMouseDown(*target, button, shift, x - at.left, y - at.top);
}

void PointerRouter::Move(ShiftState shift, int x, int y) {
  lastShift_ = shift;
  lastX_ = x;
  lastY_ = y;
  // The disc the keys hold is theirs to move; nor may the mouse move anything else meanwhile.
  if (HeldByKeys()) return;
  Control* target = captured_ != nullptr ? captured_ : ControlAt(x, y);
  if (target == nullptr || !target->OnMouseMove) return;
  const Rect at = target->ClientBounds();
  target->OnMouseMove(*target, shift, x - at.left, y - at.top);
}

void PointerRouter::Release(MouseButton button, ShiftState shift, int x, int y) {
  // A release nobody captured has no press to pair with, so it is not delivered.
  if (captured_ == nullptr || byKeys_ || button != capturedButton_) {
    lastShift_ = shift;
    lastX_ = x;
    lastY_ = y;
    return;
  }
  // The window system merges motion and may drop the last of it before a quick release; the
  // holder sees the pointer arrive where it was let go, as it would have with every motion.
  if (x != lastX_ || y != lastY_) Move(shift, x, y);
  if (captured_ == nullptr) return;
  Control* target = captured_;
  captured_ = nullptr;
  const Rect at = target->ClientBounds();
  if (target->OnMouseUp) target->OnMouseUp(*target, button, shift, x - at.left, y - at.top);
}

void PointerRouter::CancelCapture() {
  if (HeldByKeys()) {
    ReleaseByKey();
  } else if (captured_ != nullptr) {
    Release(capturedButton_, lastShift_, lastX_, lastY_);
  }
}

bool PointerRouter::PressByKey(int x, int y) {
  if (captured_ != nullptr) return false;
  Control* target = ControlAt(x, y);
  if (target == nullptr) return false;
  captured_ = target;
  capturedButton_ = MouseButton::Left;
  byKeys_ = true;
  keyX_ = x;
  keyY_ = y;
  const Rect at = target->ClientBounds();
  if (target->OnMouseDown) {
    target->OnMouseDown(*target, MouseButton::Left, shift::Left, x - at.left, y - at.top);
  }
  return true;
}

void PointerRouter::MoveByKey(int dx, int dy) {
  if (!HeldByKeys()) return;
  keyX_ += dx;
  keyY_ += dy;
  Control* target = captured_;
  const Rect at = target->ClientBounds();
  if (target->OnMouseMove)
    target->OnMouseMove(*target, shift::Left, keyX_ - at.left, keyY_ - at.top);
}

void PointerRouter::ReleaseByKey() {
  if (!HeldByKeys()) return;
  Control* target = captured_;
  captured_ = nullptr;
  byKeys_ = false;
  const Rect at = target->ClientBounds();
  if (target->OnMouseUp) {
    target->OnMouseUp(*target, MouseButton::Left, 0, keyX_ - at.left, keyY_ - at.top);
  }
}

void PointerRouter::Forget(const Control& control) {
  if (captured_ == &control) {
    captured_ = nullptr;
    byKeys_ = false;
  }
}

}  // namespace forms
