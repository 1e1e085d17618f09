#pragma once

#include "forms/canvas.h"
#include "forms/win32/windows_api.h"

namespace forms::win32 {

// Paints logical client pixels on a device context whose origin is at logical (originX,
// originY): the scroll position plus where the back buffer starts.
class GdiCanvas : public Canvas {
 public:
  GdiCanvas(HDC dc, int originX, int originY) : dc_(dc), originX_(originX), originY_(originY) {}

  void FillRect(const Rect& r, Color c) override;
  void FrameRect(const Rect& r, const Pen& pen) override;
  void Line(int x1, int y1, int x2, int y2, Color c) override;
  void Text(int x, int y, std::string_view utf8, const Font& font) override;
  void DrawPicture(const Rect& r, const Picture& picture) override;

 private:
  HDC dc_;
  int originX_;
  int originY_;
};

}  // namespace forms::win32
