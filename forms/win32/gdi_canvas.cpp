#include "forms/win32/gdi_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "forms/win32/gdi_fonts.h"
#include "forms/win32/wide_text.h"

namespace forms::win32 {

namespace {

COLORREF ToColorRef(Color c) {
  return RGB(c.r, c.g, c.b);
}

}  // namespace

void GdiCanvas::FillRect(const Rect& r, Color c) {
  if (r.Empty()) return;
  const RECT at{r.left - originX_, r.top - originY_, r.Right() - originX_, r.Bottom() - originY_};
  // A solid fill through the DC brush needs no brush object per call.
  SetDCBrushColor(dc_, ToColorRef(c));
  ::FillRect(dc_, &at, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void GdiCanvas::FrameRect(const Rect& r, const Pen& pen) {
  // Four strips rather than a wide pen, which GDI centres on the outline instead of keeping it
  // inside the rectangle.
  const int w = std::min({pen.width, (r.width + 1) / 2, (r.height + 1) / 2});
  if (w <= 0) return;
  FillRect({r.left, r.top, r.width, w}, pen.color);
  FillRect({r.left, r.Bottom() - w, r.width, w}, pen.color);
  FillRect({r.left, r.top + w, w, r.height - 2 * w}, pen.color);
  FillRect({r.Right() - w, r.top + w, w, r.height - 2 * w}, pen.color);
}

void GdiCanvas::Line(int x1, int y1, int x2, int y2, Color c) {
  // The core's lines include both end points; LineTo leaves out the last one.
  if (y1 == y2) {
    FillRect({std::min(x1, x2), y1, std::abs(x2 - x1) + 1, 1}, c);
  } else if (x1 == x2) {
    FillRect({x1, std::min(y1, y2), 1, std::abs(y2 - y1) + 1}, c);
  } else {
    SetDCPenColor(dc_, ToColorRef(c));
    HGDIOBJ old = SelectObject(dc_, GetStockObject(DC_PEN));
    MoveToEx(dc_, x1 - originX_, y1 - originY_, nullptr);
    LineTo(dc_, x2 - originX_, y2 - originY_);
    SetPixel(dc_, x2 - originX_, y2 - originY_, ToColorRef(c));
    SelectObject(dc_, old);
  }
}

void GdiCanvas::Text(int x, int y, std::string_view utf8, const Font& font) {
  if (utf8.empty()) return;
  const std::wstring wide = Widen(utf8);
  HGDIOBJ old = SelectObject(dc_, FontHandle(font));
  SetTextColor(dc_, ToColorRef(font.color));
  // Labels fill their own background first; the text only adds its strokes.
  SetBkMode(dc_, TRANSPARENT);
  SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  ExtTextOutW(dc_, x - originX_, y - originY_, 0, nullptr, wide.c_str(),
              static_cast<UINT>(wide.size()), nullptr);
  SelectObject(dc_, old);
}

void GdiCanvas::DrawPicture(const Rect& r, const Picture& picture) {
  ForEachPictureRun(r, picture, [this](const Rect& run, Color c) { FillRect(run, c); });
}

}  // namespace forms::win32
