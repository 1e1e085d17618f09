/*
 * Builds an icon from a Picture by copying its pixels into a top-down 32-bit DIB section with an
 * alpha channel (0 where transparent, 255 elsewhere), then passing it with a blank monochrome mask
 * to CreateIconIndirect. Both bitmaps are deleted afterwards because the icon keeps its own
 * copies, and the caller owns the icon returned.
 */
#include "forms/win32/window_icon.h"

#include <cstdint>
#include <vector>

namespace forms::win32 {

HICON IconFromPicture(const Picture& picture) {
  if (picture.Empty()) return nullptr;
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = picture.width;
  // Negative: rows from the top, as the picture keeps them.
  header.bV5Height = -picture.height;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP color = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                   &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  // No icon if the DIB cannot be made.
  if (color == nullptr) return nullptr;
  auto* pixels = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const Color c = picture.At(x, y);
      const std::uint32_t alpha = picture.TransparentAt(x, y) ? 0u : 0xFFu;
      // Each pixel is packed as 0xAARRGGBB to match the masks above; opaque red (255, 0, 0)
      // becomes 0xFFFF0000.
      pixels[y * picture.width + x] =
          alpha << 24 | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | std::uint32_t{c.b};
    }
  }
  // With an alpha channel the mask is unused, but CreateIconIndirect still wants one.
  HBITMAP mask = CreateBitmap(picture.width, picture.height, 1, 1, nullptr);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = color;
  info.hbmMask = mask;
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(mask);
  DeleteObject(color);
  return icon;
}

}  // namespace forms::win32
