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
  // A press or a key meant for a window disabled meanwhile may still wait in the queue: Wine
  // queues input before it looks at whether its window takes any, and the message that ended
  // the loop (a close request from the window manager) may have been posted after it and
  // handled first. Once the window is enabled again it would take that input as its own.
  for (HWND window : disabled.windows) {
    MSG stale{};
    while (PeekMessageW(&stale, window, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    while (PeekMessageW(&stale, window, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
  }
  // Owners first, so that hiding the form gives the activation back to one of them.
  for (HWND window : disabled.windows) EnableWindow(window, TRUE);
  ShowWindow(handle_, SW_HIDE);
  if (quit) PostQuitMessage(0);
}

}  // namespace forms::win32
