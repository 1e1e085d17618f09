#include "forms/win32/message_loop.h"

#include "forms/win32/windows_api.h"

namespace forms::win32 {

bool PumpOneMessage() {
  MSG message{};
  if (GetMessageW(&message, nullptr, 0, 0) <= 0) return false;
  HWND active = GetActiveWindow();
  if (active != nullptr && IsDialogMessageW(active, &message)) return true;
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return true;
}

}  // namespace forms::win32
