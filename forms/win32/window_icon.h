#pragma once

#include "forms/graphics.h"
#include "forms/win32/windows_api.h"

namespace forms::win32 {

// An icon for the title bar and the task bar made from the form's picture; null when the
// form has none.
HICON IconFromPicture(const Picture& picture);

}  // namespace forms::win32
