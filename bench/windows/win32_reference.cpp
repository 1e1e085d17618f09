// The Windows build's yardstick: a bare Win32 window of the game's size showing the game's start
// position (menu bar, pegs, discs, counter, commands and rules) painted with GDI straight onto
// the window, and nothing else. The probe times it against the Windows game under Wine, in the
// same run, as it times the Xlib reference against the Linux game.
#include "bench/board_layout.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

namespace {

namespace ui = layout::main_window;

std::wstring Widen(const std::string& utf8) {
  // An empty string returns early, because a zero length would make the conversion call fail.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // The first call, with no buffer, returns the number of UTF-16 units needed. The second call
  // fills a string of exactly that size.
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

COLORREF Ref(const forms::Color& c) {
  return RGB(c.r, c.g, c.b);
}

HFONT OpenFont(const forms::Font& font) {
  const std::wstring face = Widen(font.name);
  // Width 0 lets GDI choose the width that matches the height. A positive height asks for that
  // cell height, while a negative one would ask for character height.
  return CreateFontW(font.height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

void Text(HDC dc, int x, int y, const std::string& utf8, const forms::Font& font) {
  const std::wstring wide = Widen(utf8);
  HFONT handle = OpenFont(font);
  HGDIOBJ old = SelectObject(dc, handle);
  SetTextColor(dc, Ref(font.color));
  TextOutW(dc, x, y, wide.c_str(), static_cast<int>(wide.size()));
  // The previous font is selected back before the new one is deleted, because GDI should not
  // delete an object still selected into a DC.
  SelectObject(dc, old);
  DeleteObject(handle);
}

void Box(HDC dc, const forms::Rect& r, COLORREF fill) {
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  // Rectangle outlines with the black pen and fills with the brush. It excludes the right and
  // bottom coordinates, so the box spans exactly width × height pixels.
  Rectangle(dc, r.left, r.top, r.left + r.width, r.top + r.height);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

// Everything is redrawn on every WM_PAINT, and BeginPaint clips the drawing to the invalid area.
// Layout coordinates are used unshifted, because the real menu bar lies outside the client area.
void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  HBRUSH face = CreateSolidBrush(Ref(forms::colors::ButtonFace));
  FillRect(dc, &client, face);
  DeleteObject(face);
  // Transparent mode keeps text from painting its own background box over the face colour or the
  // white memo.
  SetBkMode(dc, TRANSPARENT);

  for (const layout::LabelSpec* label : {&ui::Label1, &ui::Label2, &ui::Label3}) {
    if (*label->caption != '\0') Text(dc, label->left, label->top, label->caption, label->font);
  }
  for (const layout::ButtonSpec* button :
       {&ui::Button1, &ui::Button2, &ui::Button3, &ui::Button4, &ui::Button5}) {
    const forms::Rect& b = button->bounds;
    RECT r{b.left, b.top, b.left + b.width, b.top + b.height};
    // DrawEdge draws only the border; the interior is already face-coloured from the first fill.
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    forms::Font font = ui::Window.font;
    // The solution commands start greyed, as in the game.
    if (button == &ui::Button4 || button == &ui::Button5) font.color = forms::colors::ButtonShadow;
    const std::wstring wide = Widen(button->caption);
    HFONT handle = OpenFont(font);
    HGDIOBJ old = SelectObject(dc, handle);
    SetTextColor(dc, Ref(font.color));
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteObject(handle);
  }
  const forms::Rect& m = ui::Memo1.bounds;
  RECT memo{m.left, m.top, m.left + m.width, m.top + m.height};
  FillRect(dc, &memo, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // The memo is filled white first, and the sunken edge is then drawn over its outer pixels.
  DrawEdge(dc, &memo, EDGE_SUNKEN, BF_RECT);
  {
    HFONT handle = OpenFont(ui::Memo1.font);
    HGDIOBJ old = SelectObject(dc, handle);
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    SetTextColor(dc, RGB(0, 0, 0));
    int top = m.top + 3;
    for (const char* line : ui::Memo1.lines) {
      const std::wstring wide = Widen(line);
      TextOutW(dc, m.left + 4, top, wide.c_str(), static_cast<int>(wide.size()));
      // Lines advance by the font's full line height, starting 3 and 4 pixels in, the same offsets
      // the Xlib scene uses.
      top += metrics.tmHeight;
    }
    SelectObject(dc, old);
    DeleteObject(handle);
  }

  for (const layout::ShapeSpec* peg : {&ui::Shape1, &ui::Shape2, &ui::Shape3}) {
    Box(dc, peg->bounds, Ref(ui::Peg));
  }
  for (int i = 0; i < board::StartDiscs; ++i) {
    // Discs are drawn in index order, so the last one is on top. Nothing moves them here: the
    // window procedure handles only painting and destruction.
    Box(dc, bench_layout::StartingDisc(i), Ref(ui::DiscColor));
  }
  EndPaint(window, &ps);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      // Default handling includes WM_CLOSE, which destroys the window. WM_DESTROY then posts the
      // quit message that ends the loop below.
      return DefWindowProcW(window, message, w, l);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.lpszClassName = L"BenchReference";
  RegisterClassW(&windowClass);

  HMENU menu = CreateMenu();
  const std::wstring about = Widen(ui::About1Caption);
  // The menu has one item with command 1, and no message for it is handled.
  AppendMenuW(menu, MF_STRING, 1, about.c_str());
  // The same title and the same start as the game's: maximized, with its normal bounds kept.
  const std::wstring title = Widen(ui::Window.caption);
  const forms::Rect& normal = ui::Window.normalBounds;
  // The normal bounds are given at creation and then maximized, so restoring the window returns to
  // them.
  HWND window =
      CreateWindowExW(0, windowClass.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW, normal.left,
                      normal.top, normal.width, normal.height, nullptr, menu, instance, nullptr);
  ShowWindow(window, SW_SHOWMAXIMIZED);
  // UpdateWindow sends the first WM_PAINT at once instead of leaving it to the queue.
  UpdateWindow(window);

  MSG message;
  // GetMessageW returns 0 on WM_QUIT and -1 on error, and requiring a positive result stops the
  // loop on both.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // After WM_QUIT, wParam carries PostQuitMessage's 0.
  return static_cast<int>(message.wParam);
}
