#include "forms/win32/form_window.h"

#include <algorithm>

#include "forms/application.h"
#include "forms/memo.h"
#include "forms/win32/gdi_canvas.h"
#include "forms/win32/gdi_fonts.h"
#include "forms/win32/message_loop.h"
#include "forms/win32/pointer_input.h"
#include "forms/win32/wide_text.h"
#include "forms/win32/window_icon.h"
#include "forms/win32/window_placement.h"

namespace forms::win32 {

namespace {

constexpr wchar_t WindowClassName[] = L"brisaque";
// Menu items and child controls share WM_COMMAND ids; IDOK and IDCANCEL stay free for the
// dialog keys.
constexpr int MenuIdBase = 1000;
constexpr int ChildIdBase = 100;
// Posted to itself so that layout runs once after a burst of changes, not inside each one.
constexpr UINT LayoutMessage = WM_APP + 1;
// Logical pixels a scroll arrow or a wheel notch moves by.
constexpr int ScrollStep = 16;

void RegisterWindowClass(WNDPROC procedure) {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // No background brush: every paint fills the whole invalid area from the back buffer.
  windowClass.lpszClassName = WindowClassName;
  RegisterClassExW(&windowClass);
  registered = true;
}

RECT ToRect(const Rect& r) {
  return {r.left, r.top, r.Right(), r.Bottom()};
}

}  // namespace

FormWindow::FormWindow(Form& form, HWND owner) : form_(form), nextChildId_(ChildIdBase) {
  RegisterWindowClass(WindowProc);
  const Rect& normal = form.NormalBounds;
  const std::wstring caption = Widen(form.Caption);
  CreateWindowExW(WindowExStyle(form), WindowClassName, caption.c_str(), WindowStyle(form),
                  normal.left, normal.top, normal.width, normal.height, owner, BuildMenu(),
                  GetModuleHandleW(nullptr), this);
  icon_ = IconFromPicture(form.Icon);
  if (icon_ != nullptr) {
    SendMessageW(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageW(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
  }
  for (const auto& control : form.Controls()) ControlAdded(*control);
  UpdateLayout();
}

FormWindow::~FormWindow() {
  children_.clear();
  if (handle_ != nullptr) {
    // Messages sent while the window goes away must not reach a half-destroyed peer.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
  if (icon_ != nullptr) DestroyIcon(icon_);
}

HMENU FormWindow::BuildMenu() const {
  if (form_.Menu == nullptr || form_.Menu->Items().empty()) return nullptr;
  HMENU bar = CreateMenu();
  int id = MenuIdBase;
  for (const auto& item : form_.Menu->Items()) {
    // Menus read '&' the way the captions are written.
    const std::wstring caption = Widen(item->Caption());
    AppendMenuW(bar, MF_STRING, static_cast<UINT_PTR>(id++), caption.c_str());
  }
  return bar;
}

LRESULT CALLBACK FormWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->handle_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (const auto button = PressedButton(message)) {
    Press(*button, wParam, lParam);
    return 0;
  }
  if (const auto button = ReleasedButton(message)) {
    Release(*button, wParam, lParam);
    return 0;
  }
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // The paint fills everything; erasing first would only flicker.
      return 1;
    case WM_SIZE:
      UpdateLayout();
      return 0;
    case LayoutMessage:
      if (layoutPending_) UpdateLayout();
      return 0;
    case WM_MOUSEMOVE:
      Move(wParam, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      if (!releasingCapture_ && reinterpret_cast<HWND>(lParam) != handle_) CaptureLost();
      return 0;
    case WM_HSCROLL:
      ScrollBy(SB_HORZ, wParam);
      return 0;
    case WM_VSCROLL:
      ScrollBy(SB_VERT, wParam);
      return 0;
    case WM_MOUSEWHEEL:
      if (verticalBar_) {
        const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        ScrollTo(scrollX_, scrollY_ - notches * 3 * ScrollStep);
      }
      return 0;
    case WM_COMMAND:
      Command(wParam, lParam);
      return 0;
    case WM_CTLCOLORSTATIC: {
      // A read-only edit asks for the dialog grey; the rules box is white paper, in the ink
      // its font asks for.
      auto dc = reinterpret_cast<HDC>(wParam);
      SetBkColor(dc, RGB(255, 255, 255));
      if (ChildControl* child = ChildOf(reinterpret_cast<HWND>(lParam))) {
        if (const auto* memo = dynamic_cast<const Memo*>(&child->Source())) {
          const Color ink = memo->GetFont().color;
          SetTextColor(dc, RGB(ink.r, ink.g, ink.b));
        }
      }
      return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    case WM_CLOSE:
      RunGuarded([this] { form_.Close(); });
      return 0;
    default:
      return DefWindowProcW(handle_, message, wParam, lParam);
  }
}

void FormWindow::Paint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(handle_, &paint);
  const RECT& r = paint.rcPaint;
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (width > 0 && height > 0) {
    // Painted whole off screen and copied at once, so a moving disc never shows half drawn.
    HDC buffer = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = SelectObject(buffer, bitmap);
    const Rect area{scrollX_ + r.left, scrollY_ + r.top, width, height};
    GdiCanvas canvas(buffer, area.left, area.top);
    canvas.FillRect(area, form_.FormColor);
    for (const auto& control : form_.Controls()) {
      if (control->IsWindowed() || !control->Showing()) continue;
      control->Paint(canvas, control->ClientBounds());
    }
    BitBlt(dc, r.left, r.top, width, height, buffer, 0, 0, SRCCOPY);
    SelectObject(buffer, old);
    DeleteObject(bitmap);
    DeleteDC(buffer);
  }
  EndPaint(handle_, &paint);
}

void FormWindow::Invalidate(const Rect& r) {
  AskForLayout();
  const RECT at = ToRect(r.Offset(-scrollX_, -scrollY_));
  InvalidateRect(handle_, &at, FALSE);
}

void FormWindow::RepaintNow() {
  if (layoutPending_) UpdateLayout();
  UpdateWindow(handle_);
  GdiFlush();
}

void FormWindow::AskForLayout() {
  // Whatever changed may have moved the edge of the content.
  if (layoutPending_) return;
  layoutPending_ = true;
  PostMessageW(handle_, LayoutMessage, 0, 0);
}

void FormWindow::UpdateLayout() {
  if (inLayout_) return;
  inLayout_ = true;
  layoutPending_ = false;
  RECT client{};
  GetClientRect(handle_, &client);
  const int thickness = GetSystemMetrics(SM_CXVSCROLL);
  const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  // The whole client area, as if no scroll bar were showing.
  const int fullW = client.right + (verticalBar_ ? thickness : 0);
  const int fullH = client.bottom + (horizontalBar_ ? barHeight : 0);
  const Rect extent = form_.ContentExtent();
  int innerW = fullW, innerH = fullH;
  bool vertical = extent.Bottom() > innerH;
  if (vertical) innerW -= thickness;
  const bool horizontal = extent.Right() > innerW;
  if (horizontal) {
    innerH -= barHeight;
    if (!vertical && extent.Bottom() > innerH) {
      vertical = true;
      innerW -= thickness;
    }
  }
  innerW = std::max(innerW, 0);
  innerH = std::max(innerH, 0);
  if (vertical != verticalBar_) ShowScrollBar(handle_, SB_VERT, vertical ? TRUE : FALSE);
  if (horizontal != horizontalBar_) ShowScrollBar(handle_, SB_HORZ, horizontal ? TRUE : FALSE);
  verticalBar_ = vertical;
  horizontalBar_ = horizontal;
  // A window that grew may leave the old scroll position past the end of the content.
  const int x = std::clamp(scrollX_, 0, std::max(extent.Right() - innerW, 0));
  const int y = std::clamp(scrollY_, 0, std::max(extent.Bottom() - innerH, 0));
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (vertical) {
    info.nMax = extent.Bottom() - 1;
    info.nPage = static_cast<UINT>(innerH);
    info.nPos = y;
    SetScrollInfo(handle_, SB_VERT, &info, TRUE);
  }
  if (horizontal) {
    info.nMax = extent.Right() - 1;
    info.nPage = static_cast<UINT>(innerW);
    info.nPos = x;
    SetScrollInfo(handle_, SB_HORZ, &info, TRUE);
  }
  ScrollTo(x, y);
  if (innerW != clientW_ || innerH != clientH_) {
    clientW_ = innerW;
    clientH_ = innerH;
    form_.ClientResized(innerW, innerH);
  }
  inLayout_ = false;
}

void FormWindow::ScrollBy(int bar, WPARAM request) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(handle_, bar, &info);
  const int page = static_cast<int>(info.nPage);
  int position = info.nPos;
  switch (LOWORD(request)) {
    case SB_LINEUP:
      position -= ScrollStep;
      break;
    case SB_LINEDOWN:
      position += ScrollStep;
      break;
    case SB_PAGEUP:
      position -= page;
      break;
    case SB_PAGEDOWN:
      position += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      position = info.nTrackPos;
      break;
    case SB_TOP:
      position = 0;
      break;
    case SB_BOTTOM:
      position = info.nMax;
      break;
    default:
      return;
  }
  if (bar == SB_VERT) {
    ScrollTo(scrollX_, position);
  } else {
    ScrollTo(position, scrollY_);
  }
}

void FormWindow::ScrollTo(int x, int y) {
  const Rect extent = form_.ContentExtent();
  RECT client{};
  GetClientRect(handle_, &client);
  x = std::clamp(x, 0, std::max(extent.Right() - static_cast<int>(client.right), 0));
  y = std::clamp(y, 0, std::max(extent.Bottom() - static_cast<int>(client.bottom), 0));
  if (x == scrollX_ && y == scrollY_) return;
  scrollX_ = x;
  scrollY_ = y;
  if (verticalBar_) SetScrollPos(handle_, SB_VERT, y, TRUE);
  if (horizontalBar_) SetScrollPos(handle_, SB_HORZ, x, TRUE);
  for (const auto& child : children_) child->Sync(scrollX_, scrollY_);
  // Simpler than moving pixels: the paint is off screen and cheap.
  InvalidateRect(handle_, nullptr, FALSE);
}

void FormWindow::Press(MouseButton button, WPARAM wParam, LPARAM lParam) {
  const ShiftState shift = ShiftOf(wParam);
  const int x = PointerX(lParam) + scrollX_, y = PointerY(lParam) + scrollY_;
  // The router keeps to one capture at a time and ignores other buttons meanwhile.
  RunGuarded([&] { form_.Pointer().Press(button, shift, x, y); });
  if (form_.Pointer().Captured() != nullptr && GetCapture() != handle_) SetCapture(handle_);
}

void FormWindow::Move(WPARAM wParam, LPARAM lParam) {
  const ShiftState shift = ShiftOf(wParam);
  const int x = PointerX(lParam) + scrollX_, y = PointerY(lParam) + scrollY_;
  RunGuarded([&] { form_.Pointer().Move(shift, x, y); });
}

void FormWindow::Release(MouseButton button, WPARAM wParam, LPARAM lParam) {
  const ShiftState shift = ShiftOf(wParam);
  const int x = PointerX(lParam) + scrollX_, y = PointerY(lParam) + scrollY_;
  RunGuarded([&] { form_.Pointer().Release(button, shift, x, y); });
  if (form_.Pointer().Captured() == nullptr && GetCapture() == handle_) {
    releasingCapture_ = true;
    ReleaseCapture();
    releasingCapture_ = false;
  }
}

void FormWindow::CaptureLost() {
  // Another window took the pointer in the middle of a drag: the release will never come here.
  if (form_.Pointer().Captured() != nullptr)
    RunGuarded([this] { form_.Pointer().CancelCapture(); });
}

void FormWindow::Command(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (lParam != 0) {
    if (HIWORD(wParam) != BN_CLICKED) return;
    for (const auto& child : children_) {
      if (child->Id() != id) continue;
      if (auto* button = dynamic_cast<Button*>(&child->Source())) {
        RunGuarded([button] { button->Click(); });
      }
      return;
    }
    return;
  }
  if (id == IDOK) {
    // Enter, from the dialog keys.
    Button* button = form_.DefaultButton();
    if (button != nullptr && button->Showing() && button->Enabled()) {
      RunGuarded([button] { button->Click(); });
    }
    return;
  }
  if (id == IDCANCEL) {
    if (form_.Border == BorderStyle::Dialog) RunGuarded([this] { form_.Close(); });
    return;
  }
  const int index = id - MenuIdBase;
  if (form_.Menu == nullptr || index < 0) return;
  const auto& items = form_.Menu->Items();
  if (index >= static_cast<int>(items.size())) return;
  MenuItem* item = items[static_cast<std::size_t>(index)].get();
  RunGuarded([item] { item->Click(); });
}

ChildControl* FormWindow::ChildOf(const Control& control) const {
  for (const auto& child : children_) {
    if (&child->Source() == &control) return child.get();
  }
  return nullptr;
}

ChildControl* FormWindow::ChildOf(HWND handle) const {
  for (const auto& child : children_) {
    if (child->Handle() == handle) return child.get();
  }
  return nullptr;
}

void FormWindow::SortByTabOrder() {
  std::stable_sort(children_.begin(), children_.end(),
                   [](const auto& a, const auto& b) { return a->TabOrder() < b->TabOrder(); });
  // Tab follows the children's z-order, first to last.
  HWND previous = HWND_TOP;
  for (const auto& child : children_) {
    SetWindowPos(child->Handle(), previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = child->Handle();
  }
}

void FormWindow::ControlAdded(Control& control) {
  AskForLayout();
  if (!control.IsWindowed() || ChildOf(control) != nullptr) return;
  auto child = MakeChildControl(control, handle_, nextChildId_++, FontHandle(form_.FormFont));
  if (child == nullptr) return;
  child->Sync(scrollX_, scrollY_);
  children_.push_back(std::move(child));
  SortByTabOrder();
}

void FormWindow::ControlRemoved(Control& control) {
  AskForLayout();
  std::erase_if(children_, [&](const auto& child) { return &child->Source() == &control; });
}

void FormWindow::ControlChanged(Control& control) {
  AskForLayout();
  if (ChildControl* child = ChildOf(control)) {
    child->Sync(scrollX_, scrollY_);
    SortByTabOrder();
  }
}

void FormWindow::Show() {
  if (shownBefore_) {
    ShowWindow(handle_, SW_SHOW);
  } else {
    shownBefore_ = true;
    ShowPlaced(handle_, form_);
  }
  SetForegroundWindow(handle_);
}

void FormWindow::Hide() {
  ShowWindow(handle_, SW_HIDE);
}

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
  // Owners first, so that hiding the form gives the activation back to one of them.
  for (HWND window : disabled.windows) EnableWindow(window, TRUE);
  ShowWindow(handle_, SW_HIDE);
  if (quit) PostQuitMessage(0);
}

}  // namespace forms::win32
