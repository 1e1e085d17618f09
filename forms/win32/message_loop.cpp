#include "forms/win32/message_loop.h"

#include "forms/win32/key_input.h"

namespace forms::win32 {

namespace {

bool haveCutoff = false;
DWORD cutoff = 0;

bool IsInput(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_KEYFIRST && message <= WM_KEYLAST);
}

bool MadeBeforeCutoff(const MSG& message) {
  // The tick count wraps after 49 days: compare by the signed difference.
  return haveCutoff && IsInput(message.message) && static_cast<LONG>(message.time - cutoff) < 0;
}

}  // namespace

void IgnoreInputMadeBefore(DWORD time) {
  haveCutoff = true;
  cutoff = time;
}

bool PumpOneMessage() {
  MSG message{};
  if (GetMessageW(&message, nullptr, 0, 0) <= 0) return false;
  if (MadeBeforeCutoff(message)) return true;
  // The form sees its keys before the focused control and the dialog keys do.
  if (PreviewKey(message)) return true;
  HWND active = GetActiveWindow();
  if (active != nullptr && IsDialogMessageW(active, &message)) return true;
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return true;
}

}  // namespace forms::win32
