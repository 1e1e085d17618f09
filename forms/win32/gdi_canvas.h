#pragma once

#include "forms/canvas.h"
#include "forms/win32/display_scale.h"
#include "forms/win32/windows_api.h"

namespace forms::win32 {

// Paints logical client pixels on a device context at the display scale. The mapping's offset
// is the window pixel at the context's origin: the scroll position plus where the back buffer
// starts.
class GdiCanvas : public Canvas {
 public:
  GdiCanvas(HDC dc, const ClientMapping& mapping) : dc_(dc), mapping_(mapping) {}

  // A client rectangle, as a clip region of the context's.
  bool ClipTo(const Rect& r) override;
  void FillRect(const Rect& r, Color c) override;
  void Text(int x, int y, std::string_view utf8, const Font& font) override;
  void DrawPicture(const Rect& r, const Picture& picture) override;

 protected:
  void SlantedLine(int x1, int y1, int x2, int y2, Color c) override;

 private:
  void FillDeviceRect(const Rect& r, Color c);

  HDC dc_;
  ClientMapping mapping_;
};

}  // namespace forms::win32
