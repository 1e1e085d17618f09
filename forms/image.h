#pragma once

#include "forms/control.h"
#include "forms/graphics.h"

namespace forms {

// A picture stretched to the control's bounds.
class Image : public Control {
 public:
  using Control::Control;

  const Picture& GetPicture() const { return picture_; }
  void SetPicture(Picture picture);

  void Paint(Canvas& canvas, const Rect& at) const override;

 private:
  Picture picture_;
};

}  // namespace forms
