#pragma once

#include "forms/graphics.h"
#include "forms/win32/windows_api.h"

namespace forms::win32 {

// The GDI font for a layout's font at the display scale, made once and kept for the life of
// the program: a game uses a handful of fonts and repaints often.
HFONT FontHandle(const Font& font, double scale);

}  // namespace forms::win32
