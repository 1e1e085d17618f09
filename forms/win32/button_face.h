#pragma once

#include "forms/win32/windows_api.h"

namespace forms::win32 {

// Paints a push button that the program draws itself (BS_OWNERDRAW): raised face, caption,
// pressed, greyed and focused states, and the dark frame of the default or focused button. On a
// display of 256 colours or fewer the system's own button colours, which are not all in the
// display's palette, would be dithered into a grain that greyed captions get lost in; there
// every part is painted in a solid colour of the layouts instead.
void PaintButton(const DRAWITEMSTRUCT& item, bool isDefault);

}  // namespace forms::win32
