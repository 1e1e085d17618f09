#include "forms/web/form_peer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "forms/button.h"
#include "forms/display_scale.h"
#include "forms/form.h"
#include "forms/memo.h"
#include "forms/scroll_bars.h"
#include "forms/text.h"
#include "forms/web/accessible_dom.h"
#include "forms/web/dom.h"
#include "forms/web/web_canvas.h"

namespace forms::web {

namespace {

std::vector<WebFormPeer*>& Peers() {
  static std::vector<WebFormPeer*> peers;
  return peers;
}

// What the form paints on its canvases (shapes, labels, bevels), in client pixels: the controls
// placed freely, as far right and down as they reach from the client's corner, and those aligned
// to its top edge (the bevel under the menu bar), which span its whole width.
struct PaintedExtents {
  Rect placed;
  Rect aligned;
};

PaintedExtents PaintedExtentsOf(const Form& form) {
  PaintedExtents painted{{0, 0, 0, 0}, {}};
  for (const auto& control : form.Controls()) {
    if (!control->Showing() || control->IsWindowed()) continue;
    const Rect bounds = control->ClientBounds();
    if (control->GetAlign() != Align::None) {
      painted.aligned = painted.aligned.United(bounds);
    } else {
      painted.placed.width = std::max(painted.placed.width, bounds.Right());
      painted.placed.height = std::max(painted.placed.height, bounds.Bottom());
    }
  }
  return painted;
}

// The least length from `length` up to `limit` that is a whole number of display pixels at
// `scale`, or `limit`: a canvas whose edge falls between two display pixels is drawn resampled
// where the page cannot move it onto one (under a dialog's backdrop).
int WholeDisplayPixels(int length, int limit, double scale) {
  for (int l = length; l < limit; ++l) {
    const double pixels = l * scale;
    if (std::abs(pixels - std::round(pixels)) < 1e-6) return l;
  }
  return limit;
}

bool Covers(const Rect& outer, const Rect& inner) {
  return inner.Empty() || inner.Intersected(outer) == inner;
}

}  // namespace

double PageScale() {
  constexpr double LogicalDpi = 96.0;
  return ScaleForDpi(forms_web_device_pixel_ratio() * LogicalDpi);
}

WebFormPeer* PeerOf(int id) {
  auto& peers = Peers();
  if (id <= 0 || id > static_cast<int>(peers.size())) return nullptr;
  return peers[static_cast<std::size_t>(id - 1)];
}

WebFormPeer::WebFormPeer(Form& form, int id, bool mainForm)
    : form_(form), id_(id), mainForm_(mainForm), mirror_(id) {
  auto& peers = Peers();
  if (static_cast<int>(peers.size()) < id) peers.resize(static_cast<std::size_t>(id), nullptr);
  peers[static_cast<std::size_t>(id - 1)] = this;
  // A dialog takes its place in the page when it first opens: until then the player's first
  // board need not wait for its elements.
  if (mainForm) Realize();
}

void WebFormPeer::Realize() {
  realized_ = true;
  const Form& form = form_;
  forms_web_create_form(id_, mainForm_ ? 1 : 0, form.Caption.c_str(), form.DesignClientWidth,
                        form.DesignClientHeight, PackedColor(form.FormColor));
  mirror_.Attach();
  if (form.Menu != nullptr) {
    int index = 0;
    for (const auto& item : form.Menu->Items()) {
      forms_web_add_menu_item(id_, index++, item->Caption().c_str());
    }
  }
  if (mainForm_ && !form.Icon.Empty()) {
    constexpr std::size_t BytesPerPixel = 4;
    constexpr unsigned char Opaque = 255;
    std::vector<unsigned char> rgba(form.Icon.pixels.size() * BytesPerPixel);
    unsigned char* out = rgba.data();
    for (int y = 0; y < form.Icon.height; ++y) {
      for (int x = 0; x < form.Icon.width; ++x, out += BytesPerPixel) {
        const Color c = form.Icon.At(x, y);
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = form.Icon.TransparentAt(x, y) ? 0 : Opaque;
      }
    }
    forms_web_set_icon(rgba.data(), form.Icon.width, form.Icon.height);
  }
  // The page takes the elements in tab order once they are all made, not once per element.
  for (const auto& control : form.Controls()) MakeElement(*control);
  SyncTabOrder();
  ViewportChanged();
}

WebFormPeer::~WebFormPeer() {
  Peers()[static_cast<std::size_t>(id_ - 1)] = nullptr;
}

Control* WebFormPeer::ControlOf(int id) const {
  for (const auto& [control, controlId] : controlIds_) {
    if (controlId == id) return const_cast<Control*>(control);
  }
  return nullptr;
}

void WebFormPeer::Invalidate(const Rect& r) {
  dirty_ = dirty_.United(r);
}

void WebFormPeer::RepaintNow() {
  if (!shown_) return;
  Paint();
  // The canvas reaches the screen with the page's next frame; the board stays there for that
  // frame before the caller changes it again.
  forms_web_wait_frame();
}

bool WebFormPeer::MakeElement(Control& control) {
  if (!control.IsWindowed() || controlIds_.contains(&control)) return false;
  controlIds_[&control] = nextControlId_++;
  Sync(control);
  return true;
}

void WebFormPeer::ControlAdded(Control& control) {
  if (realized_ && MakeElement(control)) SyncTabOrder();
}

void WebFormPeer::ControlRemoved(Control& control) {
  mirror_.Forget(control);
  const auto it = controlIds_.find(&control);
  if (it == controlIds_.end()) return;
  forms_web_remove_control(id_, it->second);
  std::erase(tabOrder_, it->second);
  controlIds_.erase(it);
}

void WebFormPeer::ControlChanged(Control& control) {
  if (!controlIds_.contains(&control)) return;
  Sync(control);
  SyncTabOrder();
}

void WebFormPeer::Sync(Control& control) {
  const Rect at = control.ClientBounds();
  std::string text;
  Font font = form_.FormFont;
  ElementKind kind{};
  if (const auto* button = dynamic_cast<const Button*>(&control)) {
    kind = ElementKind::Button;
    text = ParseAccelerator(button->Caption()).text;
  } else if (const auto* memo = dynamic_cast<const Memo*>(&control)) {
    kind = ElementKind::TextBox;
    text = memo->Text();
    font = memo->GetFont();
  } else {
    return;
  }
  forms_web_sync_control(id_, controlIds_[&control], static_cast<int>(kind), at.left, at.top,
                         at.width, at.height, control.Showing() ? 1 : 0, control.Enabled() ? 1 : 0,
                         text.c_str(), FontPixelSize(font), font.bold ? 1 : 0,
                         PackedColor(font.color));
}

void WebFormPeer::SyncTabOrder() {
  std::vector<int> order;
  for (const Control* control : form_.TabOrder()) {
    if (const auto it = controlIds_.find(control); it != controlIds_.end()) {
      order.push_back(it->second);
    }
  }
  if (order == tabOrder_) return;
  tabOrder_ = std::move(order);
  forms_web_set_tab_order(id_, tabOrder_.data(), static_cast<int>(tabOrder_.size()));
}

void WebFormPeer::Show() {
  if (!realized_) Realize();
  shown_ = true;
  UpdateLayout();
  // The dialogs' labels have not been read before.
  mirror_.Update(form_, controlIds_);
  // Painted while the form is still out of sight: the canvas then needs none of the page's styles
  // for its fonts, and the browser works out the styles and layout of the form's new elements
  // once, for the frame that shows the form with its board already drawn.
  Paint();
  forms_web_show(id_);
}

void WebFormPeer::Hide() {
  shown_ = false;
  if (realized_) forms_web_hide(id_);
}

void WebFormPeer::ShowModal() {
  Show();
  // The page cannot block: the handler that opened the form returns to the browser here and
  // goes on once an event has given the form its result.
  waitingModal_ = true;
  while (form_.GetModalResult() == mrNone && shown_) forms_web_wait_modal(id_);
  waitingModal_ = false;
  Hide();
}

void WebFormPeer::AccessibleChanged() {
  if (realized_) mirror_.Update(form_, controlIds_);
}

void WebFormPeer::Announce(const std::string& sentence) {
  forms_web_announce(sentence.c_str());
}

void WebFormPeer::AfterEvent() {
  if (waitingModal_ && (form_.GetModalResult() != mrNone || !shown_)) forms_web_wake_modal(id_);
  if (shown_) Paint();
}

void WebFormPeer::ViewportChanged() {
  if (!realized_) return;
  int size[2] = {};
  forms_web_client_size(id_, size);
  fullWidth_ = size[0];
  fullHeight_ = size[1];
  extent_ = {0, 0, -1, -1};
  UpdateLayout();
}

void WebFormPeer::UpdateLayout() {
  const Rect extent = form_.ContentExtent();
  const double scale = PageScale();
  const PaintedExtents painted = PaintedExtentsOf(form_);
  const bool placedCovered = Covers(canvas_, painted.placed);
  const bool alignedCovered =
      Covers(canvas_, painted.aligned) || Covers(edgeCanvas_, painted.aligned);
  if (extent == extent_ && scale == scale_ && placedCovered && alignedCovered) return;
  extent_ = extent;
  // Content that fits shows no scroll bars, whatever their thickness.
  const bool fits = extent.Right() <= fullWidth_ && extent.Bottom() <= fullHeight_;
  const int bar = fits ? 0 : forms_web_scroll_bar_thickness(id_);
  const ScrollBarLayout bars =
      LayOutScrollBars(extent.Right(), extent.Bottom(), fullWidth_, fullHeight_, bar, bar);
  const int width = std::max(extent.Right(), bars.innerWidth);
  const int height = std::max(extent.Bottom(), bars.innerHeight);
  const Rect surface{0, 0, width, height};
  // The canvases cover what is painted, not the page's empty rest: the browser makes and hands
  // over a canvas in a time that grows with its pixels, and the first board waits for both. The
  // board's canvas covers the controls placed freely; a thin one of its own, the edge's, covers
  // what is aligned to the top and reaches beyond it (it follows the client's width). Until it is
  // first painted the board's canvas follows what the form lays out; once a disc is dragged
  // further right or lower it takes the whole surface, so that a drag remakes it once. A
  // dialog's canvas keeps the client's width: a dialog is centred at a fraction of a display
  // pixel, and a canvas whose width does not end on a whole one there is drawn resampled.
  if (canvasPainted_ && !placedCovered) canvasGrown_ = true;
  const Rect canvas =
      canvasGrown_ ? surface
      : mainForm_
          ? Rect{0, 0, WholeDisplayPixels(painted.placed.width, width, scale),
                 WholeDisplayPixels(painted.placed.height, height, scale)}
          : Rect{0, 0, width, painted.placed.United(painted.aligned).Bottom()}.Intersected(surface);
  const Rect edge =
      Covers(canvas, painted.aligned) ? Rect{} : painted.aligned.Intersected(surface);
  if (width != surfaceWidth_ || height != surfaceHeight_ || canvas != canvas_ ||
      edge != edgeCanvas_ || scale != scale_ || bars.vertical != verticalBar_ ||
      bars.horizontal != horizontalBar_) {
    // A new size clears the canvases.
    surfaceWidth_ = width;
    surfaceHeight_ = height;
    canvas_ = canvas;
    edgeCanvas_ = edge;
    scale_ = scale;
    verticalBar_ = bars.vertical;
    horizontalBar_ = bars.horizontal;
    forms_web_set_surface(id_, width, height, canvas.width, canvas.height, edge.left, edge.top,
                          edge.width, edge.height, scale, bars.vertical ? 1 : 0,
                          bars.horizontal ? 1 : 0);
    dirty_ = surface;
  }
  if (bars.innerWidth != clientWidth_ || bars.innerHeight != clientHeight_) {
    clientWidth_ = bars.innerWidth;
    clientHeight_ = bars.innerHeight;
    form_.ClientResized(clientWidth_, clientHeight_);
  }
}

void WebFormPeer::Paint() {
  UpdateLayout();
  const Rect dirty = dirty_;
  dirty_ = {};
  // The edge's canvas first: the board's ends the paint, which the page's first frame waits for.
  PaintCanvas(CanvasIndex::Edge, edgeCanvas_, dirty);
  PaintCanvas(CanvasIndex::Board, canvas_, dirty);
}

void WebFormPeer::PaintCanvas(CanvasIndex index, const Rect& covers, const Rect& dirty) {
  const Rect area = dirty.Intersected(covers);
  if (area.Empty()) return;
  {
    WebCanvas canvas(scale_);
    const Rect at = canvas.ToCanvas(area);
    const Rect origin = canvas.ToCanvas(covers);
    forms_web_paint_begin(id_, static_cast<int>(index), origin.left, origin.top, at.left, at.top,
                          at.width, at.height, PackedColor(form_.FormColor));
    form_.PaintControls(canvas, area);
    // The canvas pops its last clip as it goes, before the paint ends.
  }
  forms_web_paint_end(static_cast<int>(index));
  if (index == CanvasIndex::Board) canvasPainted_ = true;
}

}  // namespace forms::web
