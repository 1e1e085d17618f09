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

// Disc `i` (0 at the bottom) of the game's starting stack on the first peg, in client pixels:
// the template's width, narrowing upwards.
inline forms::Rect StartingDisc(int i) {
  const forms::Rect& peg = ui::Shape1.bounds;
  const forms::Rect& disc = ui::Shape4.bounds;
  const int width = disc.width - i * board::WidthStep;
  return {peg.left - width / 2 + peg.width / 2, peg.Bottom() - (i + 1) * disc.height, width,
          disc.height};
}

}  // namespace bench_layout
