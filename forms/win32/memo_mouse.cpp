#include "forms/win32/memo_mouse.h"

#include <commctrl.h>

#include <optional>

#include "forms/application.h"
#include "forms/win32/display_scale.h"
#include "forms/win32/pointer_input.h"

namespace forms::win32 {

namespace {

LRESULT CALLBACK MemoProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR data) {
  if (const std::optional<MouseButton> button = PressedButton(message)) {
    auto* memo = reinterpret_cast<Memo*>(data);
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
  return DefSubclassProc(edit, message, wParam, lParam);
}

}  // namespace

void WatchMemoMouse(HWND edit, Memo& memo) {
  SetWindowSubclass(edit, MemoProc, 1, reinterpret_cast<DWORD_PTR>(&memo));
}

}  // namespace forms::win32
