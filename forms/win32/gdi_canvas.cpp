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
  if (picture.Empty() || r.Empty()) return;
  // Nearest-neighbour stretch, one fill per run of equal opaque pixels; transparent pixels
  // leave whatever is below them.
  for (int py = 0; py < picture.height; ++py) {
    const int top = r.top + py * r.height / picture.height;
    const int bottom = r.top + (py + 1) * r.height / picture.height;
    if (bottom <= top) continue;
    int px = 0;
    while (px < picture.width) {
      if (picture.TransparentAt(px, py)) {
        ++px;
        continue;
      }
      const Color c = picture.At(px, py);
      int end = px + 1;
      while (end < picture.width && !picture.TransparentAt(end, py) && picture.At(end, py) == c) {
        ++end;
      }
      const int left = r.left + px * r.width / picture.width;
      const int right = r.left + end * r.width / picture.width;
      FillRect({left, top, right - left, bottom - top}, c);
      px = end;
    }
  }
}

}  // namespace forms::win32
