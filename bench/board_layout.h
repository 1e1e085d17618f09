#pragma once

// The game's layout tables under names that X headers leave alone: Xlib defines Button1 ...
// Button5 as macros, which would rewrite the layout's own names in any file that includes
// both. Include this before any X header.
#include "board/board_constants.h"
#include "resources/main_window_layout.h"

namespace bench_layout {

namespace ui = layout::main_window;

inline const layout::ButtonSpec& ResetButton = ui::Button1;
inline const layout::ButtonSpec& HarderButton = ui::Button2;
inline const layout::ButtonSpec& EasierButton = ui::Button3;
inline const layout::ButtonSpec& SolutionButton = ui::Button4;
inline const layout::ButtonSpec& StepButton = ui::Button5;

}  // namespace bench_layout
