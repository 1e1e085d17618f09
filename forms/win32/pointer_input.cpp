#include "forms/win32/pointer_input.h"

namespace forms::win32 {

std::optional<MouseButton> PressedButton(UINT message) {
  // A window whose class takes double clicks (the edit control of the rules box) gets the
  // second press of a quick pair as a double click: still a press, and the game counts each.
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return MouseButton::Left;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      return MouseButton::Right;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

std::optional<MouseButton> ReleasedButton(UINT message) {
  switch (message) {
    case WM_LBUTTONUP:
      return MouseButton::Left;
    case WM_RBUTTONUP:
      return MouseButton::Right;
    case WM_MBUTTONUP:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

ShiftState ShiftOf(WPARAM wParam) {
  ShiftState shift = 0;
  if ((wParam & MK_SHIFT) != 0) shift |= shift::Shift;
  if ((wParam & MK_CONTROL) != 0) shift |= shift::Ctrl;
  // Mouse messages do not carry Alt; the key state at the time of the message does.
  if (GetKeyState(VK_MENU) < 0) shift |= shift::Alt;
  if ((wParam & MK_LBUTTON) != 0) shift |= shift::Left;
  if ((wParam & MK_RBUTTON) != 0) shift |= shift::Right;
  if ((wParam & MK_MBUTTON) != 0) shift |= shift::Middle;
  return shift;
}

}  // namespace forms::win32
