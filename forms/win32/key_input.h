#pragma once

#include "forms/win32/windows_api.h"

namespace forms::win32 {

// Gives a key press (WM_KEYDOWN) to the form of the window it is meant for, before any control
// of that window sees it; true when the form took it, and the message must go no further.
bool PreviewKey(const MSG& message);

// The rules box is a read-only multi-line edit: it keeps the caret keys and copying, lets Tab
// move the focus on, and swallows every other key. Left to itself, an edit in a window that
// handles dialog keys acts as a dialog's edit: Escape posts WM_CLOSE to its parent (closing
// the game) and Return presses the default command.
void KeepKeysInMemo(HWND edit);

}  // namespace forms::win32
