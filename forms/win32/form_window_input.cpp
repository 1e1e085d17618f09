// The form window's pointer and command messages, turned into the core's events.
#include "forms/win32/form_window.h"

#include "forms/application.h"
#include "forms/button.h"
#include "forms/win32/pointer_input.h"

namespace forms::win32 {

void FormWindow::Press(MouseButton button, WPARAM wParam, LPARAM lParam) {
  const ShiftState shift = ShiftOf(wParam);
  const int x = Mapping().ToLogicalX(PointerX(lParam)), y = Mapping().ToLogicalY(PointerY(lParam));
  // The router keeps to one capture at a time and ignores other buttons meanwhile.
  RunGuarded([&] { form_.Pointer().Press(button, shift, x, y); });
  if (form_.Pointer().HeldByMouse() && GetCapture() != handle_) SetCapture(handle_);
}

void FormWindow::Move(WPARAM wParam, LPARAM lParam) {
  const ShiftState shift = ShiftOf(wParam);
  const int x = Mapping().ToLogicalX(PointerX(lParam)), y = Mapping().ToLogicalY(PointerY(lParam));
  RunGuarded([&] { form_.Pointer().Move(shift, x, y); });
}

void FormWindow::Release(MouseButton button, WPARAM wParam, LPARAM lParam) {
  const ShiftState shift = ShiftOf(wParam);
  const int x = Mapping().ToLogicalX(PointerX(lParam)), y = Mapping().ToLogicalY(PointerY(lParam));
  RunGuarded([&] { form_.Pointer().Release(button, shift, x, y); });
  if (!form_.Pointer().HeldByMouse() && GetCapture() == handle_) {
    releasingCapture_ = true;
    ReleaseCapture();
    releasingCapture_ = false;
  }
}

void FormWindow::CaptureLost() {
  // Another window took the pointer in the middle of a drag: the release will never come here.
  if (form_.Pointer().HeldByMouse()) RunGuarded([this] { form_.Pointer().CancelCapture(); });
}

void FormWindow::Command(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (lParam != 0) {
    if (HIWORD(wParam) != BN_CLICKED) return;
    for (const auto& child : children_) {
      if (child->Id() != id) continue;
      if (auto* button = dynamic_cast<Button*>(&child->Source())) {
        RunGuarded([button] { button->Click(); });
      }
      return;
    }
    return;
  }
  if (id == IDOK) {
    // Enter, from the dialog keys.
    RunGuarded([this] { form_.PressDefaultButton(); });
    return;
  }
  if (id == IDCANCEL) {
    if (form_.Border == BorderStyle::Dialog) RunGuarded([this] { form_.Close(); });
    return;
  }
  const int index = id - MenuIdBase;
  if (form_.Menu == nullptr || index < 0) return;
  const auto& items = form_.Menu->Items();
  if (index >= static_cast<int>(items.size())) return;
  MenuItem* item = items[static_cast<std::size_t>(index)].get();
  RunGuarded([item] { item->Click(); });
}

}  // namespace forms::win32
