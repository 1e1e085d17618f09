#include "forms/win32/gdi_canvas.h"

#include <string>

#include "forms/win32/gdi_fonts.h"
#include "forms/win32/wide_text.h"

namespace forms::win32 {

namespace {

COLORREF ToColorRef(Color c) {
  return RGB(c.r, c.g, c.b);
}

}  // namespace

void GdiCanvas::FillDeviceRect(const Rect& r, Color c) {
  if (r.Empty()) return;
  const RECT at{r.left, r.top, r.Right(), r.Bottom()};
  // A solid fill through the DC brush needs no brush object per call.
  SetDCBrushColor(dc_, ToColorRef(c));
  ::FillRect(dc_, &at, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

bool GdiCanvas::ClipTo(const Rect& r) {
  const Rect at = mapping_.ToWindow(r);
  if (at.Empty()) return false;
  SelectClipRgn(dc_, nullptr);
  IntersectClipRect(dc_, at.left, at.top, at.Right(), at.Bottom());
  return true;
}

void GdiCanvas::FillRect(const Rect& r, Color c) {
  if (r.Empty()) return;
  FillDeviceRect(mapping_.ToWindow(r), c);
}

void GdiCanvas::SlantedLine(int x1, int y1, int x2, int y2, Color c) {
  const Rect from = mapping_.ToWindow({x1, y1, 1, 1}), to = mapping_.ToWindow({x2, y2, 1, 1});
  HPEN pen = CreatePen(PS_SOLID, mapping_.ToWindowLength(1), ToColorRef(c));
  HGDIOBJ old = SelectObject(dc_, pen);
  MoveToEx(dc_, from.left + from.width / 2, from.top + from.height / 2, nullptr);
  LineTo(dc_, to.left + to.width / 2, to.top + to.height / 2);
  SelectObject(dc_, old);
  DeleteObject(pen);
  // LineTo leaves out the last pixel; the core's lines include it.
  FillDeviceRect(to, c);
}

void GdiCanvas::Text(int x, int y, std::string_view utf8, const Font& font) {
  if (utf8.empty()) return;
  const std::wstring wide = Widen(utf8);
  HGDIOBJ old = SelectObject(dc_, FontHandle(font, mapping_.scale));
  SetTextColor(dc_, ToColorRef(font.color));
  // Labels fill their own background first; the text only adds its strokes.
  SetBkMode(dc_, TRANSPARENT);
  SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  const Rect at = mapping_.ToWindow({x, y, 0, 0});
  ExtTextOutW(dc_, at.left, at.top, 0, nullptr, wide.c_str(), static_cast<UINT>(wide.size()),
              nullptr);
  SelectObject(dc_, old);
}

void GdiCanvas::DrawPicture(const Rect& r, const Picture& picture) {
  // Sampled at the display's pixels, not magnified from the logical ones.
  ForEachPictureRun(mapping_.ToWindow(r), picture,
                    [this](const Rect& run, Color c) { FillDeviceRect(run, c); });
}

}  // namespace forms::win32
