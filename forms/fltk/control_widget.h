#pragma once

#include "forms/control.h"
#include "forms/fltk/client_mapping.h"

#include <FL/Fl_Widget.H>

namespace forms::fltk {

// The FLTK widget that realises a windowed control. The widget is owned by its FLTK group; it
// refers to its control until the control goes away.
class ControlWidget {
 public:
  virtual ~ControlWidget() = default;
  virtual Fl_Widget& Widget() = 0;
  virtual Control* Source() const = 0;
  // Takes over the control's bounds, visibility, enabled state and content.
  virtual void Sync(const ClientMapping& mapping) = 0;
  // The control is being destroyed; the widget outlives it until FLTK deletes it.
  virtual void Detach() = 0;
};

// Places a widget on the control's bounds, or parks a hidden one at the client origin where it
// cannot stretch the scrolled area.
void SyncPlacement(Fl_Widget& widget, const Control& control, const ClientMapping& mapping);

// A new widget for a windowed control, or null for a kind the back end does not know.
ControlWidget* MakeControlWidget(Control& control);

}  // namespace forms::fltk
