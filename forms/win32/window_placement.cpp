#include "forms/win32/window_placement.h"

namespace forms::win32 {

DWORD WindowStyle(const Form& form) {
  // The canvas paints around the native controls, never over them.
  const DWORD common = WS_CLIPCHILDREN;
  if (form.Border == BorderStyle::Dialog) return common | WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  return common | WS_OVERLAPPEDWINDOW;
}

DWORD WindowExStyle(const Form& form) {
  return form.Border == BorderStyle::Dialog ? WS_EX_DLGMODALFRAME : 0;
}

namespace {

// The window size for a client area of the size the layout was made for.
SIZE DesignWindowSize(HWND window, const Form& form) {
  const int clientW = form.DesignClientWidth > 0 ? form.DesignClientWidth : form.NormalBounds.width;
  const int clientH =
      form.DesignClientHeight > 0 ? form.DesignClientHeight : form.NormalBounds.height;
  RECT r{0, 0, clientW, clientH};
  AdjustWindowRectEx(&r, WindowStyle(form), GetMenu(window) != nullptr ? TRUE : FALSE,
                     WindowExStyle(form));
  return {r.right - r.left, r.bottom - r.top};
}

RECT WorkAreaOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HWND owner = GetWindow(window, GW_OWNER);
  GetMonitorInfoW(MonitorFromWindow(owner != nullptr ? owner : window, MONITOR_DEFAULTTOPRIMARY),
                  &info);
  return info.rcWork;
}

}  // namespace

void ShowPlaced(HWND window, const Form& form) {
  const Rect& normal = form.NormalBounds;
  if (form.InitialState == WindowState::Maximized) {
    // The normal bounds are where "restore" brings the window back to.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    placement.showCmd = SW_SHOWMAXIMIZED;
    placement.rcNormalPosition = {normal.left, normal.top, normal.Right(), normal.Bottom()};
    SetWindowPlacement(window, &placement);
    return;
  }
  if (form.Border == BorderStyle::Dialog || form.Position == FormPosition::ScreenCenter) {
    const SIZE size = DesignWindowSize(window, form);
    const RECT work = WorkAreaOf(window);
    const int left = work.left + (work.right - work.left - size.cx) / 2;
    const int top = work.top + (work.bottom - work.top - size.cy) / 2;
    SetWindowPos(window, nullptr, left, top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetWindowPos(window, nullptr, normal.left, normal.top, normal.width, normal.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(window, SW_SHOW);
}

}  // namespace forms::win32
