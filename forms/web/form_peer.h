#pragma once

#include <map>
#include <memory>
#include <vector>

#include "forms/geometry.h"
#include "forms/peer.h"
#include "forms/web/accessible_mirror.h"

namespace forms {
class Form;
class Control;
}  // namespace forms

namespace forms::web {

// A form realised in the page: the main form is the page itself, below its menu bar; any other
// form is a modal <dialog>. Shapes and labels paint on a canvas at the top left of the client
// area, as large as what they cover (it grows to the whole client once something goes further),
// and a bevel along its top on a thin canvas of its own; buttons and the rules box are real
// elements above them.
class WebFormPeer : public FormPeer {
 public:
  WebFormPeer(Form& form, int id, bool mainForm);
  ~WebFormPeer() override;

  void Invalidate(const Rect& r) override;
  void RepaintNow() override;
  void ControlAdded(Control& control) override;
  void ControlRemoved(Control& control) override;
  void ControlChanged(Control& control) override;
  void Show() override;
  void Hide() override;
  void ShowModal() override;
  void AccessibleChanged() override;
  void Announce(const std::string& sentence) override;

  Form& Source() const { return form_; }
  Control* ControlOf(int id) const;
  // The page's size or pixel density changed.
  void ViewportChanged();
  // After each event: a modal wait that has its answer ends, and what changed is painted.
  void AfterEvent();

 private:
  // Gives the form its place in the page, with its controls' elements.
  void Realize();
  // Gives a windowed control its element, once; false if it needs none or has one.
  bool MakeElement(Control& control);
  void Sync(Control& control);
  void SyncTabOrder();
  // The canvases the form paints on, as the page numbers them.
  enum class CanvasIndex { Board = 0, Edge = 1 };
  void UpdateLayout();
  void Paint();
  void PaintCanvas(CanvasIndex index, const Rect& covers, const Rect& dirty);

  Form& form_;
  int id_;
  bool mainForm_;
  bool realized_ = false;
  bool shown_ = false;
  bool waitingModal_ = false;
  std::map<const Control*, int> controlIds_;
  // The controls in the order the page has their elements.
  std::vector<int> tabOrder_;
  AccessibleMirror mirror_;
  int nextControlId_ = 1;
  Rect dirty_;
  // The client area's full size as the page has it.
  int fullWidth_ = 0, fullHeight_ = 0;
  // What the last layout gave.
  Rect extent_{0, 0, -1, -1};
  int surfaceWidth_ = 0, surfaceHeight_ = 0;
  // What the board's canvas and the edge's cover of the surface, in client pixels.
  Rect canvas_, edgeCanvas_;
  bool canvasPainted_ = false;
  // Something was painted beyond the canvases' first painted extent: the board's canvas covers
  // the surface from then on.
  bool canvasGrown_ = false;
  int clientWidth_ = -1, clientHeight_ = -1;
  double scale_ = 0;
  bool verticalBar_ = false, horizontalBar_ = false;
};

// The peer a form number stands for, or null.
WebFormPeer* PeerOf(int id);
// Display pixels per logical pixel, from the page's devicePixelRatio by the core's rule.
double PageScale();

}  // namespace forms::web
