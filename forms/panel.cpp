#include "forms/panel.h"

#include "forms/form.h"

namespace forms {

namespace {

// One pixel of bevel: light on the top and left edges for a raised cut, dark for a lowered.
Rect DrawCut(Canvas& canvas, const Rect& r, BevelCut cut) {
  if (cut == BevelCut::None) return r;
  const Color topLeft = cut == BevelCut::Raised ? colors::ButtonHighlight : colors::ButtonShadow;
  const Color bottomRight =
      cut == BevelCut::Raised ? colors::ButtonShadow : colors::ButtonHighlight;
  canvas.Line(r.left, r.top, r.Right() - 1, r.top, topLeft);
  canvas.Line(r.left, r.top, r.left, r.Bottom() - 1, topLeft);
  canvas.Line(r.left, r.Bottom() - 1, r.Right() - 1, r.Bottom() - 1, bottomRight);
  canvas.Line(r.Right() - 1, r.top, r.Right() - 1, r.Bottom() - 1, bottomRight);
  return {r.left + 1, r.top + 1, r.width - 2, r.height - 2};
}

}  // namespace

Panel::Panel(Form& owner) : Control(owner), color_(owner.FormColor) {}

void Panel::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Changed();
}

void Panel::Paint(Canvas& canvas, const Rect& at) const {
  canvas.FillRect(at, color_);
  DrawCut(canvas, DrawCut(canvas, at, BevelOuter), BevelInner);
}

}  // namespace forms
