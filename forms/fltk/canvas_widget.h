#pragma once

#include "forms/control.h"
#include "forms/fltk/client_mapping.h"

#include <FL/Fl_Widget.H>

namespace forms {
class Form;
}

namespace forms::fltk {

// The one widget that paints a form's non-windowed controls and feeds its pointer events to
// the form's router. It sits at logical (0, 0) of the scrolled client area, so its own position
// is the origin of the client mapping.
class CanvasWidget : public Fl_Widget {
 public:
  CanvasWidget(Form& form, double scale);
  ~CanvasWidget() override;

  ClientMapping Mapping() const { return {x(), y(), scale_}; }

  int handle(int event) override;

  // The form's router holds a pointer capture that started on this canvas.
  bool HoldsCapture() const;
  MouseButton CapturedButton() const { return capturedButton_; }
  // Pointer events of a capture that FLTK would deliver elsewhere, in root coordinates.
  void CapturedMove(int rootX, int rootY);
  void CapturedRelease(int rootX, int rootY);
  // The capture cannot see its release any more.
  void LoseCapture();

 protected:
  void draw() override;

 private:
  void Press(MouseButton button, int windowX, int windowY);
  void Move(int windowX, int windowY);
  void Release(MouseButton button, int windowX, int windowY);
  int WindowXOf(int rootX) const;
  int WindowYOf(int rootY) const;

  Form& form_;
  // Display pixels per logical pixel.
  double scale_;
  MouseButton capturedButton_ = MouseButton::Left;
};

}  // namespace forms::fltk
