#include "forms/win32/display_scale.h"

#include <cmath>

#include "forms/win32/windows_api.h"

namespace forms::win32 {

namespace {

double scale = 1.0;

}  // namespace

void ReadDisplayScale(const Rect& mainWindowBounds) {
  // Declared in code rather than in a manifest, which Wine honours as well. Without it the
  // system hands the program 96 dpi and, on Windows, magnifies its windows as pictures.
  SetProcessDPIAware();
  // The system DPI as the desktop sets it (Windows' display settings; Wine's LogPixels in its
  // registry). GetDpiForSystem says the same but needs Windows 10.
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  // Where the main window opens and is maximized; in display pixels once the program has said
  // it draws at the system's DPI.
  RECT work{};
  if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) == FALSE) work = {};
  scale = ScaleForDpi(dpi, mainWindowBounds,
                      {work.left, work.top, work.right - work.left, work.bottom - work.top});
}

double DisplayScale() {
  return scale;
}

int ClientMapping::ToLogicalLength(int length) const {
  return static_cast<int>(std::floor(length / scale));
}

Rect ClientMapping::ToLogical(const Rect& r) const {
  const int left = ToLogicalX(r.left), top = ToLogicalY(r.top);
  const int right = static_cast<int>(std::ceil((r.Right() + scrollX) / scale));
  const int bottom = static_cast<int>(std::ceil((r.Bottom() + scrollY) / scale));
  return {left, top, right - left, bottom - top};
}

}  // namespace forms::win32
