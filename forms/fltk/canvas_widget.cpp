/*
 * Paints the form's non-windowed controls and turns FLTK pointer events into calls on the form's
 * PointerRouter. Window pixels are converted to logical ones through Mapping() before every router
 * call. When a press leaves the router held by the mouse, the widget remembers the button and
 * passes itself to NoteCaptureHolder. Captured moves and releases then arrive in root coordinates
 * and are converted to window coordinates first.
 */
#include "forms/fltk/canvas_widget.h"

#include "forms/application.h"
#include "forms/fltk/canvas.h"
#include "forms/fltk/colors.h"
#include "forms/fltk/pointer_events.h"
#include "forms/fltk/pointer_filter.h"
#include "forms/form.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

namespace forms::fltk {

CanvasWidget::CanvasWidget(Form& form, double scale)
    : Fl_Widget(0, 0, 1, 1), form_(form), scale_(scale) {
  // No box is drawn, since draw() fills its paint area with the form colour itself.
  box(FL_NO_BOX);
  // The canvas is left out of keyboard focus navigation.
  clear_visible_focus();
}

CanvasWidget::~CanvasWidget() {
  ForgetCanvas(*this);
}

void CanvasWidget::draw() {
  // X clips to the region of the paint; its bounding box, cut to the widget, is all that
  // anything below may touch. (FLTK's fl_clip_box would build and intersect regions for it.)
  Rect box{x(), y(), w(), h()};
  // Without a clip region, the whole widget is painted.
  if (const Fl_Region region = fl_clip_region(); region != nullptr) {
    XRectangle extent{};
    XClipBox(region, &extent);
    box = box.Intersected({extent.x, extent.y, extent.width, extent.height});
  }
  if (box.Empty()) return;
  const ClientMapping mapping = Mapping();
  FltkCanvas canvas(mapping, box);
  // The background goes down first, and the controls paint over it.
  canvas.FillWindowRect(box, form_.FormColor);
  // ToLogical rounds outward, so at scale 2 a window box with an odd edge still covers the logical
  // pixel it half touches.
  form_.PaintControls(canvas, mapping.ToLogical(box));
}

int CanvasWidget::handle(int event) {
  switch (event) {
    case FL_ENTER:
    case FL_LEAVE:
      // Taking FL_ENTER is what makes FLTK send plain motion here.
      return 1;
    case FL_PUSH: {
      const auto button = ButtonOf(Fl::event_button());
      // An unknown button returns 0, leaving the event to FLTK.
      if (!button) return 0;
      Press(*button, Fl::event_x(), Fl::event_y());
      return 1;
    }
    case FL_DRAG:
    case FL_MOVE:
      Move(Fl::event_x(), Fl::event_y());
      return 1;
    case FL_RELEASE: {
      const auto button = ButtonOf(Fl::event_button());
      // A release is consumed even when its button is unknown.
      if (button) Release(*button, Fl::event_x(), Fl::event_y());
      return 1;
    }
    default:
      return Fl_Widget::handle(event);
  }
}

void CanvasWidget::Press(MouseButton button, int windowX, int windowY) {
  PointerRouter& router = form_.Pointer();
  // Read before the router's press, so only a capture that this press starts is recorded.
  const bool wasCaptured = router.Captured() != nullptr;
  const ClientMapping mapping = Mapping();
  const ShiftState shift = CurrentShift();
  // With origin (10, 30) and scale 2, window (50, 70) becomes logical (20, 20).
  const int x = mapping.ToLogicalX(windowX), y = mapping.ToLogicalY(windowY);
  RunGuarded([&] { router.Press(button, shift, x, y); });
  if (!wasCaptured && router.HeldByMouse()) {
    // Kept for CapturedRelease, whose root-coordinate event carries no button.
    capturedButton_ = button;
    NoteCaptureHolder(*this);
  }
}

void CanvasWidget::Move(int windowX, int windowY) {
  PointerRouter& router = form_.Pointer();
  const ClientMapping mapping = Mapping();
  const ShiftState shift = CurrentShift();
  const int x = mapping.ToLogicalX(windowX), y = mapping.ToLogicalY(windowY);
  RunGuarded([&] { router.Move(shift, x, y); });
}

void CanvasWidget::Release(MouseButton button, int windowX, int windowY) {
  PointerRouter& router = form_.Pointer();
  const ClientMapping mapping = Mapping();
  const ShiftState shift = CurrentShift();
  const int x = mapping.ToLogicalX(windowX), y = mapping.ToLogicalY(windowY);
  RunGuarded([&] { router.Release(button, shift, x, y); });
}

bool CanvasWidget::HoldsCapture() const {
  return form_.Pointer().HeldByMouse();
}

int CanvasWidget::WindowXOf(int rootX) const {
  // Root coordinates minus the window's root position give window coordinates, the same space as
  // Fl::event_x().
  return rootX - window()->x_root();
}

int CanvasWidget::WindowYOf(int rootY) const {
  return rootY - window()->y_root();
}

void CanvasWidget::CapturedMove(int rootX, int rootY) {
  Move(WindowXOf(rootX), WindowYOf(rootY));
}

void CanvasWidget::CapturedRelease(int rootX, int rootY) {
  Release(capturedButton_, WindowXOf(rootX), WindowYOf(rootY));
}

void CanvasWidget::LoseCapture() {
  PointerRouter& router = form_.Pointer();
  // The router drops its capture, since no release will reach it.
  RunGuarded([&] { router.CancelCapture(); });
}

}  // namespace forms::fltk
