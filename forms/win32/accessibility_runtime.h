#pragma once

#include <string>

#include "forms/win32/windows_api.h"

#include <oleacc.h>

namespace forms::win32 {

// The COM and Active Accessibility entry points the screen-reader support needs, looked up the
// first time a screen reader asks for something: the game's import table names only libraries
// every Windows program has loaded anyway, and a player without a screen reader never loads
// these.
struct AccessibilityRuntime {
  // Null when a library or an entry point is missing: the caller then answers as if it had no
  // accessible objects of its own, and the system's defaults stand.
  static const AccessibilityRuntime* Get();

  LRESULT(WINAPI* LresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
  HRESULT(WINAPI* AccessibleObjectFromWindow)(HWND, DWORD, REFIID, void**) = nullptr;
  HRESULT(WINAPI* CreateStdAccessibleObject)(HWND, LONG, REFIID, void**) = nullptr;
  HRESULT(WINAPI* CoDisconnectObject)(LPUNKNOWN, DWORD) = nullptr;
  BSTR(WINAPI* SysAllocStringLen)(const OLECHAR*, UINT) = nullptr;

  // A string for a client to free, or null when there is none (empty text included).
  BSTR Text(const std::wstring& text) const;
};

}  // namespace forms::win32
