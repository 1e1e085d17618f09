#pragma once

namespace forms::win32 {

// Lets layouts measure text with the fonts GDI will really draw it in at the display scale,
// in logical pixels.
void InstallGdiTextMeasurer(double scale);

}  // namespace forms::win32
