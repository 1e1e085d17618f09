#include "forms/win32/form_window.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "forms/application.h"
#include "forms/button.h"
#include "forms/key_repeats.h"
#include "forms/memo.h"
#include "forms/win32/accessible_form.h"
#include "forms/win32/button_face.h"
#include "forms/win32/frame_wait.h"
#include "forms/win32/gdi_canvas.h"
#include "forms/win32/gdi_fonts.h"
#include "forms/win32/pointer_input.h"
#include "forms/win32/wide_text.h"
#include "forms/win32/window_icon.h"
#include "forms/win32/window_placement.h"

namespace forms::win32 {

namespace {

constexpr wchar_t WindowClassName[] = L"brisaque";
// The most pixels painted off screen at once (four bytes each).
constexpr int BandPixels = 256 * 1024;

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
  const RECT at = CreationRect(form, owner);
  const std::wstring caption = Widen(form.Caption);
  CreateWindowExW(WindowExStyle(form), WindowClassName, caption.c_str(), WindowStyle(form), at.left,
                  at.top, at.right - at.left, at.bottom - at.top, owner, BuildMenu(),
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
  // Readers still holding its objects learn that they are gone before the window goes.
  accessible_.reset();
  children_.clear();
  if (handle_ != nullptr) {
    // Messages sent while the window goes away must not reach a half-destroyed peer.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
  if (icon_ != nullptr) DestroyIcon(icon_);
  if (unpainted_ != nullptr) DeleteObject(unpainted_);
}

FormWindow* FormWindow::FromHandle(HWND window) {
  wchar_t className[std::size(WindowClassName) + 1] = {};
  if (window == nullptr ||
      GetClassNameW(window, className, static_cast<int>(std::size(className))) == 0 ||
      std::wstring_view(className) != WindowClassName) {
    return nullptr;
  }
  return reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

HMENU FormWindow::BuildMenu() const {
  // The menu bar is part of the system's frame, as tall as its title bar.
  if (form_.Menu == nullptr || form_.Menu->Items().empty() || !HasSystemFrames()) return nullptr;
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
        ScrollTo(scrollX_, scrollY_ - notches * 3 * Scaled(ScrollStep));
      }
      return 0;
    case WM_COMMAND:
      Command(wParam, lParam);
      return 0;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      const ChildControl* child = item.CtlType == ODT_BUTTON ? ChildOf(item.hwndItem) : nullptr;
      const auto* button =
          child != nullptr ? dynamic_cast<const Button*>(&child->Source()) : nullptr;
      if (button == nullptr) return FALSE;
      PaintButton(item, button->Default);
      return TRUE;
    }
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
    case WM_ACTIVATEAPP:
      if (wParam == FALSE) KeyboardLost();
      return DefWindowProcW(handle_, message, wParam, lParam);
    case WM_GETOBJECT:
      if (const LRESULT answer = AnswerGetObject(wParam, lParam)) return answer;
      return DefWindowProcW(handle_, message, wParam, lParam);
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
    // Painted off screen and copied at once, so a moving disc never shows half drawn. A large
    // area, such as the first paint of the maximized window, goes in bands of a megabyte or so:
    // a buffer of the whole window was most of the game's peak memory.
    const int bandHeight = std::clamp(BandPixels / width, 1, height);
    HDC buffer = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, bandHeight);
    HGDIOBJ old = SelectObject(buffer, bitmap);
    const ClientMapping mapping = Mapping();
    for (int top = static_cast<int>(r.top); top < r.bottom; top += bandHeight) {
      const int rows = std::min(bandHeight, static_cast<int>(r.bottom) - top);
      const Rect area = mapping.ToLogical({r.left, top, width, rows});
      // The buffer's origin is the band's corner.
      GdiCanvas canvas(buffer, {scale_, scrollX_ + r.left, scrollY_ + top});
      canvas.FillRect(area, form_.FormColor);
      form_.PaintControls(canvas, area);
      SelectClipRgn(buffer, nullptr);
      BitBlt(dc, r.left, top, width, rows, buffer, 0, 0, SRCCOPY);
    }
    SelectObject(buffer, old);
    DeleteObject(bitmap);
    DeleteDC(buffer);
  }
  EndPaint(handle_, &paint);
}

void FormWindow::Invalidate(const Rect& r) {
  // The layout message that follows hands the area over, before the system could paint it.
  AskForLayout();
  const RECT at = ToRect(Mapping().ToWindow(r));
  HRGN area = CreateRectRgnIndirect(&at);
  if (unpainted_ == nullptr) {
    unpainted_ = area;
  } else if (area != nullptr) {
    CombineRgn(unpainted_, unpainted_, area, RGN_OR);
    DeleteObject(area);
  }
}

void FormWindow::HandOverUnpainted() {
  if (unpainted_ == nullptr) return;
  InvalidateRgn(handle_, unpainted_, FALSE);
  DeleteObject(unpainted_);
  unpainted_ = nullptr;
}

void FormWindow::RepaintNow() {
  const bool visible = IsWindowVisible(handle_) != FALSE;
  if (visible) PrepareFrameWait(handle_);
  if (layoutPending_) UpdateLayout();
  UpdateWindow(handle_);
  GdiFlush();
  if (visible) WaitForNextFrame(handle_);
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
  const std::vector<Control*> order = form_.TabOrder();
  const auto rank = [&](const std::unique_ptr<ChildControl>& child) {
    return std::find(order.begin(), order.end(), &child->Source()) - order.begin();
  };
  std::stable_sort(children_.begin(), children_.end(),
                   [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
  // Tab follows the children's z-order, first to last. A child already in its place is left
  // alone: Wine makes every z-order move a round trip to its server, with messages to the child.
  HWND previous = HWND_TOP;
  for (const auto& child : children_) {
    HWND above = GetWindow(child->Handle(), GW_HWNDPREV);
    if (above != (previous == HWND_TOP ? nullptr : previous)) {
      SetWindowPos(child->Handle(), previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    previous = child->Handle();
  }
}

void FormWindow::ControlAdded(Control& control) {
  AskForLayout();
  if (!control.IsWindowed() || ChildOf(control) != nullptr) return;
  auto child = MakeChildControl(control, handle_, nextChildId_++, form_.FormFont, scale_);
  if (child == nullptr) return;
  child->Sync(Mapping());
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
    child->Sync(Mapping());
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

}  // namespace forms::win32
