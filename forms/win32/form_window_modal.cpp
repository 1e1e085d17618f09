// Showing a form modally: its own message loop with the rest of the application disabled.
#include "forms/win32/form_window.h"

#include <vector>

#include "forms/win32/message_loop.h"

namespace forms::win32 {

namespace {

struct DisabledWindows {
  HWND except;
  std::vector<HWND> windows;
};

BOOL CALLBACK DisableOne(HWND window, LPARAM data) {
  auto* disabled = reinterpret_cast<DisabledWindows*>(data);
  if (window != disabled->except && IsWindowVisible(window) && IsWindowEnabled(window)) {
    EnableWindow(window, FALSE);
    disabled->windows.push_back(window);
  }
  return TRUE;
}

}  // namespace

void FormWindow::ShowModal() {
  // The rest of the application takes no input while the form is up.
  DisabledWindows disabled{handle_, {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&disabled));
  Show();
  bool quit = false;
  while (form_.GetModalResult() == mrNone && IsWindowVisible(handle_)) {
    if (!PumpOneMessage()) {
      quit = true;
      break;
    }
  }
  // Input made while the rest of the application was disabled must not reach it once enabled.
  // Under Wine a press on a disabled window is not dropped but kept in the queue, and taken by
  // the window as soon as it is enabled again (when a window manager's close request, handled
  // ahead of the input, ends the loop).
  IgnoreInputMadeBefore(GetTickCount());
  // Owners first, so that hiding the form gives the activation back to one of them.
  for (HWND window : disabled.windows) EnableWindow(window, TRUE);
  ShowWindow(handle_, SW_HIDE);
  if (quit) PostQuitMessage(0);
}

}  // namespace forms::win32
