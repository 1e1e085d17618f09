#include "forms/bevel.h"

namespace forms {

void Bevel::Paint(Canvas& canvas, const Rect& at) const {
  // A sunken line: shadow above highlight, as much of it as the height allows.
  canvas.Line(at.left, at.top, at.Right() - 1, at.top, colors::ButtonShadow);
  if (at.height > 1) {
    canvas.Line(at.left, at.top + 1, at.Right() - 1, at.top + 1, colors::ButtonHighlight);
  }
}

}  // namespace forms
