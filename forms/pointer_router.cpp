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
  const Rect at = target->ClientBounds();
  if (target->OnMouseDown) target->OnMouseDown(*target, button, shift, x - at.left, y - at.top);
}

void PointerRouter::Move(ShiftState shift, int x, int y) {
  lastShift_ = shift;
  lastX_ = x;
  lastY_ = y;
  Control* target = captured_ != nullptr ? captured_ : ControlAt(x, y);
  if (target == nullptr || !target->OnMouseMove) return;
  const Rect at = target->ClientBounds();
  target->OnMouseMove(*target, shift, x - at.left, y - at.top);
}

void PointerRouter::Release(MouseButton button, ShiftState shift, int x, int y) {
  // A release nobody captured has no press to pair with, so it is not delivered.
  if (captured_ == nullptr || button != capturedButton_) {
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
  if (captured_ != nullptr) Release(capturedButton_, lastShift_, lastX_, lastY_);
}

void PointerRouter::Forget(const Control& control) {
  if (captured_ == &control) captured_ = nullptr;
}

}  // namespace forms
