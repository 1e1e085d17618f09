#include "forms/win32/memo_mouse.h"

#include <optional>

#include "forms/application.h"
#include "forms/win32/display_scale.h"
#include "forms/win32/pointer_input.h"
#include "forms/win32/subclass.h"

namespace forms::win32 {

namespace {

LRESULT MemoProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, void* data) {
  if (const std::optional<MouseButton> button = PressedButton(message)) {
    auto* memo = static_cast<Memo*>(data);
    if (memo->OnMouseDown) {
      const ShiftState shift = ShiftOf(wParam);
      // The edit's client area starts inside its sunken border; the game reads positions in
      // it in logical pixels, the one a display pixel lies in.
      const ClientMapping mapping{DisplayScale()};
      const int x = mapping.ToLogicalLength(PointerX(lParam));
      const int y = mapping.ToLogicalLength(PointerY(lParam));
      const MouseButton pressed = *button;
      RunGuarded([=] { memo->OnMouseDown(*memo, pressed, shift, x, y); });
    }
  }
  return CallNext(MemoProc, edit, message, wParam, lParam);
}

}  // namespace

void WatchMemoMouse(HWND edit, Memo& memo) {
  Hook(edit, MemoProc, &memo);
}

}  // namespace forms::win32
