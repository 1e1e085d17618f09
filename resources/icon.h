#pragma once

#include "forms/graphics.h"

namespace resources {

// The program's 32 x 32 icon in 16 colours, shown by the window and the About dialog.
const forms::Picture& ProgramIcon();

}  // namespace resources
