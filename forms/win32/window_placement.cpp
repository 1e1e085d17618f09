#include "forms/win32/window_placement.h"

#include "forms/win32/display_scale.h"

namespace forms::win32 {

DWORD WindowStyle(const Form& form) {
  // The canvas paints around the native controls, never over them.
  const DWORD common = WS_CLIPCHILDREN;
  // The system menu keeps Alt+F4 closing a window that has no title bar.
  if (!HasSystemFrames()) {
    return common | WS_POPUP | WS_SYSMENU | (form.Border == BorderStyle::Dialog ? WS_BORDER : 0);
  }
  if (form.Border == BorderStyle::Dialog) return common | WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  return common | WS_OVERLAPPEDWINDOW;
}

DWORD WindowExStyle(const Form& form) {
  return form.Border == BorderStyle::Dialog && HasSystemFrames() ? WS_EX_DLGMODALFRAME : 0;
}

namespace {

// The window size for a client area of the size the layout was made for, at the display
// scale; the frame and title bar around it are the system's, already at the system's DPI.
SIZE DesignWindowSize(HWND window, const Form& form) {
  const int clientW = form.DesignClientWidth > 0 ? form.DesignClientWidth : form.NormalBounds.width;
  const int clientH =
      form.DesignClientHeight > 0 ? form.DesignClientHeight : form.NormalBounds.height;
  RECT r{0, 0, ScaledLength(clientW, DisplayScale()), ScaledLength(clientH, DisplayScale())};
  AdjustWindowRectEx(&r, WindowStyle(form), GetMenu(window) != nullptr ? TRUE : FALSE,
                     WindowExStyle(form));
  return {r.right - r.left, r.bottom - r.top};
}

RECT WorkAreaOf(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  return info.rcWork;
}

RECT WorkAreaOf(HWND window) {
  HWND owner = GetWindow(window, GW_OWNER);
  return WorkAreaOf(MonitorFromWindow(owner != nullptr ? owner : window, MONITOR_DEFAULTTOPRIMARY));
}

// On Windows a form's bounds are its window's, frame and title bar included: the layout was
// made that way, so a restored window is 416 x 300 outside as its designer saw it, in logical
// pixels of the screen. (Under X the window manager owns the frame, and the Linux build can
// only size what is inside it.)
RECT NormalWindowRect(const Form& form) {
  const Rect normal = ClientMapping{DisplayScale()}.ToWindow(form.NormalBounds);
  return {normal.left, normal.top, normal.Right(), normal.Bottom()};
}

// Where the system puts a maximized window: over the work area, with its sizing border just
// off it on every side and its title bar at the top.
RECT MaximizedWindowRect(const RECT& work, const Form& form) {
  RECT framed = work;
  AdjustWindowRectEx(&framed, WindowStyle(form), FALSE, WindowExStyle(form));
  // The frame's thickness is the same on all four sides; the top also holds the title bar.
  const int sideX = work.left - framed.left;
  const int sideY = framed.bottom - work.bottom;
  return {work.left - sideX, work.top - sideY, work.right + sideX, work.bottom + sideY};
}

}  // namespace

RECT CreationRect(const Form& form, HWND owner) {
  const RECT normal = NormalWindowRect(form);
  if (form.InitialState != WindowState::Maximized) return normal;
  // A window made at its normal size and grown when shown would lay its content out twice,
  // showing scroll bars in between, and take them away again.
  const HMONITOR monitor = owner != nullptr ? MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY)
                                            : MonitorFromRect(&normal, MONITOR_DEFAULTTOPRIMARY);
  return MaximizedWindowRect(WorkAreaOf(monitor), form);
}

void ShowPlaced(HWND window, const Form& form) {
  if (form.InitialState == WindowState::Maximized) {
    // Sized as maximized before it is maximized: under Wine, maximizing a window only asks the
    // window manager to resize its X window, and with none running the X window would keep the
    // size it had, showing part of a client area the form believes to be the whole screen.
    // Made at that size already (CreationRect), unless it has been moved since.
    const RECT maximized = MaximizedWindowRect(WorkAreaOf(window), form);
    RECT now{};
    GetWindowRect(window, &now);
    if (!EqualRect(&now, &maximized)) {
      SetWindowPos(window, nullptr, maximized.left, maximized.top, maximized.right - maximized.left,
                   maximized.bottom - maximized.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(window, SW_SHOWMAXIMIZED);
    // Maximizing kept the size it had as the one to restore to; "restore" must bring back the
    // normal bounds instead.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    placement.showCmd = SW_SHOWMAXIMIZED;
    placement.rcNormalPosition = NormalWindowRect(form);
    SetWindowPlacement(window, &placement);
    // Wine moves a maximized window to the screen's corner when its placement is set, frame
    // and all; back over the work area.
    SetWindowPos(window, nullptr, maximized.left, maximized.top, maximized.right - maximized.left,
                 maximized.bottom - maximized.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  if (form.Border == BorderStyle::Dialog || form.Position == FormPosition::ScreenCenter) {
    const SIZE size = DesignWindowSize(window, form);
    const RECT work = WorkAreaOf(window);
    const int left = work.left + (work.right - work.left - size.cx) / 2;
    const int top = work.top + (work.bottom - work.top - size.cy) / 2;
    SetWindowPos(window, nullptr, left, top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    const RECT r = NormalWindowRect(form);
    SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowWindow(window, SW_SHOW);
}

}  // namespace forms::win32
