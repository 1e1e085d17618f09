#include "forms/win32/uia_notification.h"

#include <ole2.h>

namespace forms::win32 {

namespace {

// Declared here rather than from the system's header, which does not compile as C++ with
// MinGW; the provider is passed on untouched, so IUnknown is all that is needed of it.
enum : int { NotificationKindActionCompleted = 2 };
// Every sentence is spoken, in turn: a move's sentence must not replace the one before.
enum : int { NotificationProcessingAll = 2 };
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
using RaiseNotificationEvent = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);

struct Uia {
  HostProviderFromHwnd hostProvider = nullptr;
  RaiseNotificationEvent raiseNotification = nullptr;
  BSTR(WINAPI* allocate)(const OLECHAR*) = nullptr;
  void(WINAPI* free)(BSTR) = nullptr;
};

template <class Function>
void Find(HMODULE library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(
      reinterpret_cast<void (*)()>(library != nullptr ? GetProcAddress(library, name) : nullptr));
}

Uia Load() {
  Uia uia;
  HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
  Find(core, "UiaHostProviderFromHwnd", uia.hostProvider);
  Find(core, "UiaRaiseNotificationEvent", uia.raiseNotification);
  HMODULE strings = GetModuleHandleW(L"oleaut32.dll");
  Find(strings, "SysAllocString", uia.allocate);
  Find(strings, "SysFreeString", uia.free);
  return uia;
}

}  // namespace

bool RaiseUiaNotification(HWND window, const std::wstring& sentence) {
  static const Uia uia = Load();
  if (uia.hostProvider == nullptr || uia.raiseNotification == nullptr || uia.allocate == nullptr ||
      uia.free == nullptr) {
    return false;
  }
  IUnknown* provider = nullptr;
  if (FAILED(uia.hostProvider(window, &provider)) || provider == nullptr) return false;
  BSTR text = uia.allocate(sentence.c_str());
  BSTR activity = uia.allocate(L"Brisaque.Annonce");
  const HRESULT result = uia.raiseNotification(provider, NotificationKindActionCompleted,
                                               NotificationProcessingAll, text, activity);
  uia.free(text);
  uia.free(activity);
  provider->Release();
  return SUCCEEDED(result);
}

}  // namespace forms::win32
