/*
 * Realises a Form as an FLTK window. The peer owns the form's FormWindow and the accessibility
 * view built on it, and passes each FormPeer call to the window's client area, to the
 * accessibility view, or to both. Construction lays the client area out at once. RepaintNow draws
 * synchronously, then waits for the server and the next frame. ShowModal runs the event loop until
 * the form has a modal result or its window is hidden.
 */
#include "forms/fltk/form_peer.h"

#include "forms/fltk/accessibility_form.h"
#include "forms/fltk/client_area.h"
#include "forms/fltk/display.h"
#include "forms/fltk/form_window.h"
#include "forms/fltk/frame_wait.h"
#include "forms/fltk/window_placement.h"
#include "forms/form.h"

#include <FL/Fl.H>

namespace forms::fltk {

namespace {

class FltkFormPeer : public FormPeer {
 public:
  FltkFormPeer(Form& form, bool mainWindow, double scale)
      : form_(form),
        window_(std::make_unique<FormWindow>(form, mainWindow, scale)),
        accessibility_(form, *window_) {
    window_->Client().UpdateLayout();
  }

  void Invalidate(const Rect& r) override { window_->Client().Invalidate(r); }

  void RepaintNow() override {
    window_->Client().UpdateLayoutIfPending();
    // The layout is brought up to date even when the window is hidden.
    if (!window_->shown()) return;
    // Drawing and waiting for the server and the display, but no event handling: the caller is
    // in the middle of a handler that goes on after this. Input that comes meanwhile is handled
    // once it has finished.
    Fl::flush();
    WaitForServer();
    WaitForNextFrame(*window_);
  }

  void ControlAdded(Control& control) override { window_->Client().AddControl(control); }
  void ControlRemoved(Control& control) override {
    window_->Client().RemoveControl(control);
    accessibility_.Removed(control);
  }
  void ControlChanged(Control& control) override {
    window_->Client().ControlChanged(control);
    accessibility_.Changed();
  }

  void Show() override {
    if (window_->shown()) {
      window_->show();
      return;
    }
    // Only the first showing asks ShowPlaced for initial placement; later ones after a hide place
    // it again without that.
    ShowPlaced(*window_, form_, !shownBefore_);
    shownBefore_ = true;
  }

  void Hide() override { window_->hide(); }

  void AccessibleChanged() override { accessibility_.Changed(); }
  void Announce(const std::string& sentence) override { accessibility_.Announce(sentence); }

  void ShowModal() override {
    window_->set_modal();
    Show();
    while (form_.GetModalResult() == mrNone && window_->shown()) Fl::wait();
    // The window is hidden also when the loop ended on a modal result while it was still shown.
    window_->hide();
  }

 private:
  Form& form_;
  std::unique_ptr<FormWindow> window_;
  FormAccessibility accessibility_;
  bool shownBefore_ = false;
};

}  // namespace

std::unique_ptr<FormPeer> MakeFormPeer(Form& form, bool mainWindow, double scale) {
  return std::make_unique<FltkFormPeer>(form, mainWindow, scale);
}

}  // namespace forms::fltk
