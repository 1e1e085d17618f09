#include "forms/win32/key_input.h"

#include "forms/application.h"
#include "forms/memo.h"
#include "forms/win32/form_window.h"
#include "forms/win32/key_names.h"
#include "forms/win32/subclass.h"

namespace forms::win32 {

namespace {

ShiftState HeldModifiers() {
  ShiftState shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= shift::Shift;
  if (GetKeyState(VK_CONTROL) < 0) shift |= shift::Ctrl;
  if (GetKeyState(VK_MENU) < 0) shift |= shift::Alt;
  return shift;
}

LRESULT MemoKeysProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, void*) {
  switch (message) {
    case WM_GETDLGCODE:
      // Not the edit's own answer, which also asks for every key (Return, Escape, Tab) and
      // puts the edit in its dialog mode.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    case WM_KEYDOWN:
      // Tab never comes here: the dialog keys take it first.
      switch (Memo::KeyAction(static_cast<KeyCode>(wParam), HeldModifiers())) {
        case MemoKey::Keep:
          break;
        case MemoKey::PassOn:
          return DefWindowProcW(edit, message, wParam, lParam);
        case MemoKey::Swallow:
          return 0;
      }
      break;
    case WM_CHAR:
      // What the keys kept type: the control characters of copying and selecting (Ctrl+C,
      // Ctrl+A). Any other character would change the text.
      if (wParam != 0x03 && wParam != 0x01) return 0;
      break;
    default:
      break;
  }
  return CallNext(MemoKeysProc, edit, message, wParam, lParam);
}

}  // namespace

bool PreviewKey(const MSG& message) {
  static KeyNames names;
  const std::optional<KeyStroke> stroke =
      names.Translate(message.message, message.wParam, message.lParam);
  if (!stroke) return false;
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  FormWindow* window = FormWindow::FromHandle(root);
  // A window that a modal form has disabled takes no input.
  if (window == nullptr || !IsWindowEnabled(root)) return false;
  Form& form = window->Source();
  if (!stroke->pressed) {
    form.KeyUp(stroke->key);
    return false;
  }
  // Presses with Alt held (WM_SYSKEYDOWN) are the menus'.
  if (message.message != WM_KEYDOWN) return false;
  const ShiftState shift = HeldModifiers();
  bool taken = false;
  RunGuarded([&] { taken = form.KeyDown(stroke->key, shift); });
  return taken;
}

void KeepKeysInMemo(HWND edit) {
  Hook(edit, MemoKeysProc, nullptr);
}

}  // namespace forms::win32
