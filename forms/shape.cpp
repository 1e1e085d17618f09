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
  canvas.FillRect(at, brush_.color);
  if (pen_.width > 0) canvas.FrameRect(at, pen_);
}

}  // namespace forms
