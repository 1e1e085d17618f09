#include "forms/win32/subclass.h"

#include <vector>

namespace forms::win32 {

namespace {

// One window's hooks, first chained first, kept in a window property of its own.
struct Hooks {
  struct Entry {
    HookProc hook;
    void* data;
  };
  WNDPROC original = nullptr;
  std::vector<Entry> entries;
};

constexpr wchar_t HooksProperty[] = L"brisaque.hooks";

Hooks* HooksOf(HWND window) {
  return static_cast<Hooks*>(GetPropW(window, HooksProperty));
}

// Calls the hook at `index` (counted from the last chained), or the window's own procedure
// below them all.
LRESULT CallFrom(Hooks& hooks, std::size_t index, HWND window, UINT message, WPARAM wParam,
                 LPARAM lParam) {
  if (index >= hooks.entries.size()) {
    return CallWindowProcW(hooks.original, window, message, wParam, lParam);
  }
  const Hooks::Entry& entry = hooks.entries[hooks.entries.size() - 1 - index];
  return entry.hook(window, message, wParam, lParam, entry.data);
}

LRESULT CALLBACK HookedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Hooks* hooks = HooksOf(window);
  if (hooks == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message != WM_NCDESTROY) return CallFrom(*hooks, 0, window, message, wParam, lParam);
  // The window's last message: its own procedure gets it alone, and the hooks go.
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hooks->original));
  RemovePropW(window, HooksProperty);
  const WNDPROC original = hooks->original;
  delete hooks;
  return CallWindowProcW(original, window, message, wParam, lParam);
}

}  // namespace

void Hook(HWND window, HookProc hook, void* data) {
  Hooks* hooks = HooksOf(window);
  if (hooks == nullptr) {
    hooks = new Hooks;
    hooks->original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HookedProc)));
    SetPropW(window, HooksProperty, hooks);
  }
  hooks->entries.push_back({hook, data});
}

LRESULT CallNext(HookProc hook, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Hooks* hooks = HooksOf(window);
  if (hooks == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  for (std::size_t index = 0; index < hooks->entries.size(); ++index) {
    if (hooks->entries[hooks->entries.size() - 1 - index].hook == hook) {
      return CallFrom(*hooks, index + 1, window, message, wParam, lParam);
    }
  }
  return CallWindowProcW(hooks->original, window, message, wParam, lParam);
}

}  // namespace forms::win32
