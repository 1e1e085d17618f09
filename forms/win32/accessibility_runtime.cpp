#include "forms/win32/accessibility_runtime.h"

namespace forms::win32 {

namespace {

// Through a function type without arguments, which GCC lets any function pointer become.
template <class Function>
bool Find(HMODULE library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(
      reinterpret_cast<void (*)()>(library != nullptr ? GetProcAddress(library, name) : nullptr));
  return function != nullptr;
}

AccessibilityRuntime Load() {
  AccessibilityRuntime runtime;
  HMODULE ole32 = LoadLibraryW(L"ole32.dll");
  HMODULE oleaut32 = LoadLibraryW(L"oleaut32.dll");
  HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
  HRESULT(WINAPI * initialize)(LPVOID, DWORD) = nullptr;
  const bool found =
      Find(ole32, "CoInitializeEx", initialize) &&
      Find(ole32, "CoDisconnectObject", runtime.CoDisconnectObject) &&
      Find(oleaut32, "SysAllocStringLen", runtime.SysAllocStringLen) &&
      Find(oleacc, "LresultFromObject", runtime.LresultFromObject) &&
      Find(oleacc, "AccessibleObjectFromWindow", runtime.AccessibleObjectFromWindow) &&
      Find(oleacc, "CreateStdAccessibleObject", runtime.CreateStdAccessibleObject);
  // Calls from other processes reach the objects through this thread's messages, which the
  // game's own loops take: a single-threaded apartment. A thread already in another kind of
  // apartment cannot serve them.
  if (!found || FAILED(initialize(nullptr, COINIT_APARTMENTTHREADED))) return {};
  return runtime;
}

}  // namespace

const AccessibilityRuntime* AccessibilityRuntime::Get() {
  static const AccessibilityRuntime runtime = Load();
  return runtime.LresultFromObject != nullptr ? &runtime : nullptr;
}

BSTR AccessibilityRuntime::Text(const std::wstring& text) const {
  if (text.empty()) return nullptr;
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

}  // namespace forms::win32
