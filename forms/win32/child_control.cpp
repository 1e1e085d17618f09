#include "forms/win32/child_control.h"

#include "forms/application.h"
#include "forms/button.h"
#include "forms/memo.h"
#include "forms/win32/gdi_fonts.h"
#include "forms/win32/key_input.h"
#include "forms/win32/memo_mouse.h"
#include "forms/win32/subclass.h"
#include "forms/win32/wide_text.h"

namespace forms::win32 {

namespace {

std::wstring TextOf(const Control& control) {
  if (const auto* button = dynamic_cast<const Button*>(&control)) {
    // Buttons read '&' the way the captions are written.
    return Widen(button->Caption());
  }
  if (const auto* memo = dynamic_cast<const Memo*>(&control)) {
    std::wstring text;
    for (const std::string& line : memo->Lines()) {
      if (!text.empty()) text += L"\r\n";
      text += Widen(line);
    }
    return text;
  }
  return {};
}

// A button the program paints itself reports a second click in quick succession as a double
// click, without pressing in or clicking; a push button takes it as one more click. Its
// background is not erased first: the painting covers every pixel of it (PaintButton), and the
// erase asks the parent for a brush and fills the button for nothing, six times over as the
// main window is first shown.
LRESULT OwnerDrawnButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, void*) {
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
  return CallNext(OwnerDrawnButtonProc, button, message, wParam, lParam);
}

}  // namespace

ChildControl::~ChildControl() {
  if (IsWindow(handle_)) DestroyWindow(handle_);
}

void ChildControl::Sync(const ClientMapping& mapping) {
  const Rect at = mapping.ToWindow(control_.ClientBounds());
  SetWindowPos(handle_, nullptr, at.left, at.top, at.width, at.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  std::wstring text = TextOf(control_);
  bool repaint = false;
  if (text != shownText_) {
    SetWindowTextW(handle_, text.c_str());
    shownText_ = std::move(text);
    repaint = true;
  }
  if (const auto* button = dynamic_cast<const Button*>(&control_)) {
    // The default button's frame is painted with the rest of the button (PaintButton).
    repaint = repaint || button->Default != shownDefault_;
    shownDefault_ = button->Default;
  }
  if (repaint) InvalidateRect(handle_, nullptr, FALSE);
  EnableWindow(handle_, control_.Enabled() ? TRUE : FALSE);
  ShowWindow(handle_, control_.Showing() ? SW_SHOWNA : SW_HIDE);
}

std::unique_ptr<ChildControl> MakeChildControl(Control& control, HWND parent, int id,
                                               const Font& formFont, double scale) {
  const wchar_t* windowClass = nullptr;
  DWORD style = WS_CHILD | WS_TABSTOP;
  DWORD exStyle = 0;
  HFONT font = FontHandle(formFont, scale);
  auto* memo = dynamic_cast<Memo*>(&control);
  if (dynamic_cast<const Button*>(&control) != nullptr) {
    windowClass = L"BUTTON";
    // Painted by the program (PaintButton), in colours that stay solid on every display.
    style |= BS_OWNERDRAW;
  } else if (memo != nullptr) {
    windowClass = L"EDIT";
    // No ES_AUTOHSCROLL: a multi-line edit without it wraps at word boundaries.
    style |= ES_MULTILINE | ES_READONLY | ES_LEFT;
    exStyle |= WS_EX_CLIENTEDGE;
    font = FontHandle(memo->GetFont(), scale);
  } else {
    return nullptr;
  }
  HWND handle = CreateWindowExW(exStyle, windowClass, L"", style, 0, 0, 0, 0, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr);
  if (handle == nullptr) return nullptr;
  SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (memo == nullptr) Hook(handle, OwnerDrawnButtonProc, nullptr);
  if (memo != nullptr) {
    WatchMemoMouse(handle, *memo);
    KeepKeysInMemo(handle);
  }
  return std::make_unique<ChildControl>(control, handle, id);
}

}  // namespace forms::win32
