#pragma once

#include "forms/form.h"
#include "forms/win32/windows_api.h"

namespace forms::win32 {

// Window styles for a form's border.
DWORD WindowStyle(const Form& form);
DWORD WindowExStyle(const Form& form);

// Where a form's window is made: where it will first be shown, if the system will not size it
// then, otherwise at its normal bounds.
RECT CreationRect(const Form& form, HWND owner);

// Shows a window for the first time where its form asks: maximized over its normal bounds,
// centred at its design client size, or at its normal bounds.
void ShowPlaced(HWND window, const Form& form);

}  // namespace forms::win32
