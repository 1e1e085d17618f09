#pragma once

#include "forms/memo.h"
#include "forms/win32/windows_api.h"

namespace forms::win32 {

// The game hears of presses in the rules box before the edit control handles them.
void WatchMemoMouse(HWND edit, Memo& memo);

}  // namespace forms::win32
