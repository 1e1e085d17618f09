#pragma once

#include <string>

#include "forms/win32/windows_api.h"

namespace forms::win32 {

// Hands a sentence to UI Automation's notification event (Windows 10 1709 and later), raised
// for the window's own element, for Narrator and the readers that listen to it. False where
// the system has no such event (older Windows, Wine) or the call failed: the caller then
// announces another way.
// Called once AccessibilityRuntime::Get has loaded the string functions it uses.
bool RaiseUiaNotification(HWND window, const std::wstring& sentence);

}  // namespace forms::win32
