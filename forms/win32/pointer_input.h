#pragma once

#include <optional>

#include "forms/control.h"
#include "forms/win32/windows_api.h"

namespace forms::win32 {

// Reading the mouse messages the way the core wants them.
std::optional<MouseButton> PressedButton(UINT message);
std::optional<MouseButton> ReleasedButton(UINT message);
ShiftState ShiftOf(WPARAM wParam);
// Signed: with the pointer captured, positions left of or above the window are negative.
inline int PointerX(LPARAM lParam) {
  return static_cast<short>(LOWORD(lParam));
}
inline int PointerY(LPARAM lParam) {
  return static_cast<short>(HIWORD(lParam));
}

}  // namespace forms::win32
