/*
 * Keeps each windowed control's FLTK widget on the control's bounds and state, and creates the
 * widget for a control's type.
 */
#include "forms/fltk/control_widget.h"

#include "forms/button.h"
#include "forms/fltk/button_widget.h"
#include "forms/fltk/memo_widget.h"
#include "forms/memo.h"

namespace forms::fltk {

void SyncPlacement(Fl_Widget& widget, const Control& control, const ClientMapping& mapping) {
  if (!control.Showing()) {
    widget.hide();
    // A hidden control's widget is shrunk to zero size at the client origin.
    widget.resize(mapping.originX, mapping.originY, 0, 0);
    return;
  }
  const Rect at = mapping.ToWindow(control.ClientBounds());
  // Resizing and redrawing happen only when the bounds changed.
  if (at.left != widget.x() || at.top != widget.y() || at.width != widget.w() ||
      at.height != widget.h()) {
    widget.resize(at.left, at.top, at.width, at.height);
    widget.redraw();
  }
  widget.show();
  if (control.Enabled()) {
    widget.activate();
  } else {
    widget.deactivate();
  }
}

ControlWidget* MakeControlWidget(Control& control) {
  // Buttons are tried first, then memos; any other type gets no widget.
  if (auto* button = dynamic_cast<Button*>(&control)) return new ButtonWidget(*button);
  if (auto* memo = dynamic_cast<Memo*>(&control)) return new MemoWidget(*memo);
  return nullptr;
}

}  // namespace forms::fltk
