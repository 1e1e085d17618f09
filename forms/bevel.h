#pragma once

#include "forms/control.h"

namespace forms {

// A sunken line or frame that only decorates.
class Bevel : public Control {
 public:
  using Control::Control;
  void Paint(Canvas& canvas, const Rect& at) const override;
};

}  // namespace forms
