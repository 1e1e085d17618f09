#pragma once

#include "forms/control.h"
#include "forms/graphics.h"

namespace forms {

enum class BevelCut { None, Lowered, Raised };

// A framed area that other controls can take as their parent.
class Panel : public Control {
 public:
  explicit Panel(Form& owner);

  BevelCut BevelInner = BevelCut::None;
  BevelCut BevelOuter = BevelCut::Raised;
  Color GetColor() const { return color_; }
  void SetColor(Color c);

  void Paint(Canvas& canvas, const Rect& at) const override;

 private:
  Color color_;
};

}  // namespace forms
