#pragma once

#include "forms/win32/windows_api.h"

namespace forms::win32 {

// A hook in front of a control's window procedure. It hands on what it does not take with
// CallNext, and finds the pointer it was given with HookData.
using HookProc = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam, void* data);

// Chains `hook` in front of the window's procedure; the hook chained last sees a message first.
// The common controls library offers the same (SetWindowSubclass), but loading it costs every
// start of the game more than a player's click: it registers all its window classes, and the
// game uses none of them. The hook goes with the window.
void Hook(HWND window, HookProc hook, void* data);

// The procedure the window had before `hook`, given the message.
LRESULT CallNext(HookProc hook, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace forms::win32
