#pragma once

#include "forms/control.h"
#include "forms/fltk/client_mapping.h"
#include "forms/geometry.h"

#include <FL/Fl_Scroll.H>

#include <vector>

namespace forms {
class Form;
}

namespace forms::fltk {

class CanvasWidget;
class ControlWidget;

// The part of a form's window below the menu bar: the canvas with the windowed controls' widgets
// above it, scrolled when the window is smaller than the controls' extent.
class ClientArea : public Fl_Scroll {
 public:
  ClientArea(Form& form, double scale, int x, int y, int w, int h);
  ~ClientArea() override;

  ClientMapping Mapping() const;
  CanvasWidget& Canvas() { return *canvas_; }

  void Invalidate(const Rect& r);
  void AddControl(Control& control);
  void RemoveControl(Control& control);
  void ControlChanged(Control& control);

  // Brings the canvas size, the scroll bars and the form's client size up to date with the
  // controls, if they have changed since the last time.
  void UpdateLayout();
  void UpdateLayoutIfPending() {
    if (layoutPending_) UpdateLayout();
  }

  void resize(int x, int y, int w, int h) override;
  void draw() override;

 private:
  static void LayoutCheck(void* self);
  static void Scrolled(Fl_Widget* bar, void* self);
  ControlWidget* WidgetOf(const Control& control) const;
  void SortByTabOrder();
  int ScrollbarThickness() const;

  Form& form_;
  CanvasWidget* canvas_;
  std::vector<ControlWidget*> widgets_;
  bool layoutPending_ = true;
  // The bounding box, in window pixels, of the canvas's damage since its last paint.
  Rect pendingDamage_;
  bool vertical_ = false;
  bool horizontal_ = false;
  int clientWidth_ = -1;
  int clientHeight_ = -1;
};

}  // namespace forms::fltk
