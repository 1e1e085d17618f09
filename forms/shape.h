#pragma once

#include "forms/control.h"
#include "forms/graphics.h"

namespace forms {

// A rectangle outlined with its pen and filled with its brush.
class Shape : public Control {
 public:
  using Control::Control;

  const Pen& GetPen() const { return pen_; }
  const Brush& GetBrush() const { return brush_; }
  // Copies the properties, as assigning one shape's pen or brush to another does.
  void SetPen(const Pen& pen);
  void SetBrush(const Brush& brush);

  void Paint(Canvas& canvas, const Rect& at) const override;

 private:
  Pen pen_;
  Brush brush_;
};

}  // namespace forms
