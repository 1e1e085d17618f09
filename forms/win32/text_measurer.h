#pragma once

namespace forms::win32 {

// Lets layouts measure text with the fonts GDI will really draw it in.
void InstallGdiTextMeasurer();

}  // namespace forms::win32
