#include "forms/win32/display_scale.h"

#include <algorithm>
#include <cmath>

#include "forms/win32/windows_api.h"

namespace forms::win32 {

namespace {

double scale = 1.0;
bool systemFrames = true;

// What the system's title bar, menu bar and sizing border add around a main window's client
// area, at the DPI the program now runs at.
SIZE SystemFrameSize() {
  RECT r{0, 0, 0, 0};
  AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, TRUE, 0);
  return {r.right - r.left, r.bottom - r.top};
}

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
  RECT r{};
  if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0) == FALSE) r = {};
  const Rect work{r.left, r.top, r.right - r.left, r.bottom - r.top};
  // The system draws its frame, title bar and menu bar at the desktop's DPI, not at the
  // game's scale: they take a fixed share of the screen, and what is left must hold the
  // client area. The layout's bounds hold the frame as it was at 96 dpi.
  const SIZE frame = SystemFrameSize();
  const double toLogical = dpi > 0 ? 96.0 / dpi : 1.0;
  const Rect client{0, 0, std::max(1, mainWindowBounds.width - ScaledLength(frame.cx, toLogical)),
                    std::max(1, mainWindowBounds.height - ScaledLength(frame.cy, toLogical))};
  const Rect room{work.left, work.top, work.width - frame.cx, work.height - frame.cy};
  systemFrames = client.width <= room.width && client.height <= room.height;
  // Where not even the unscaled client area fits under them (a desktop set to thousands of
  // dpi makes a title bar taller than the screen), the windows go without them, and the game
  // stays playable over the whole work area.
  scale = ScaleForDpi(dpi, client, systemFrames ? room : work);
}

bool HasSystemFrames() {
  return systemFrames;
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
