#include "forms/shape.h"

namespace forms {

void Shape::SetPen(const Pen& pen) {
  if (pen == pen_) return;
  pen_ = pen;
  Changed();
}

void Shape::SetBrush(const Brush& brush) {
  if (brush == brush_) return;
  brush_ = brush;
  Changed();
}

void Shape::Paint(Canvas& canvas, const Rect& at) const {
  // The pen's colour over the whole shape and the brush's over what the outline leaves: two
  // fills where the face and the outline's four strips would be five, for the same pixels. A
  // dragged disc repaints the discs and pegs it passes at every motion.
  const int w = Canvas::OutlineWidth(at, pen_);
  if (w <= 0) {
    canvas.FillRect(at, brush_.color);
    return;
  }
  canvas.FillRect(at, pen_.color);
  canvas.FillRect({at.left + w, at.top + w, at.width - 2 * w, at.height - 2 * w}, brush_.color);
}

}  // namespace forms
