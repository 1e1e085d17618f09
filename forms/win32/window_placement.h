#pragma once

#include "forms/form.h"
#include "forms/win32/windows_api.h"

namespace forms::win32 {

// Window styles for a form's border.
DWORD WindowStyle(const Form& form);
DWORD WindowExStyle(const Form& form);

// Shows a window for the first time where its form asks: maximized over its normal bounds,
// centred at its design client size, or at its normal bounds.
void ShowPlaced(HWND window, const Form& form);

}  // namespace forms::win32
