#include "forms/web/form_peer.h"

#include <algorithm>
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

// The bottom of what the form paints on its canvas (shapes, labels, bevels), in client pixels.
int PaintedBottom(const Form& form) {
  int bottom = 0;
  for (const auto& control : form.Controls()) {
    if (control->Showing() && !control->IsWindowed()) {
      bottom = std::max(bottom, control->ClientBounds().Bottom());
    }
  }
  return bottom;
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
  const int painted = PaintedBottom(form_);
  if (extent == extent_ && scale == scale_ && painted <= canvasHeight_) return;
  extent_ = extent;
  // Content that fits shows no scroll bars, whatever their thickness.
  const bool fits = extent.Right() <= fullWidth_ && extent.Bottom() <= fullHeight_;
  const int bar = fits ? 0 : forms_web_scroll_bar_thickness(id_);
  const ScrollBarLayout bars =
      LayOutScrollBars(extent.Right(), extent.Bottom(), fullWidth_, fullHeight_, bar, bar);
  const int width = std::max(extent.Right(), bars.innerWidth);
  const int height = std::max(extent.Bottom(), bars.innerHeight);
  // The canvas covers what is painted, not the page's empty rest: the browser makes and hands
  // over a canvas in a time that grows with its pixels, and the first board waits for both.
  // Once a disc is dragged lower it takes the whole surface, so that a drag remakes it once.
  if (canvasHeight_ > 0 && painted > canvasHeight_) canvasGrown_ = true;
  const int canvasHeight = canvasGrown_ ? height : std::min(height, painted);
  if (width != surfaceWidth_ || height != surfaceHeight_ || canvasHeight != canvasHeight_ ||
      scale != scale_ || bars.vertical != verticalBar_ || bars.horizontal != horizontalBar_) {
    // A new size clears the canvas.
    surfaceWidth_ = width;
    surfaceHeight_ = height;
    canvasHeight_ = canvasHeight;
    scale_ = scale;
    verticalBar_ = bars.vertical;
    horizontalBar_ = bars.horizontal;
    forms_web_set_surface(id_, width, height, canvasHeight, scale, bars.vertical ? 1 : 0,
                          bars.horizontal ? 1 : 0);
    dirty_ = {0, 0, width, canvasHeight};
  }
  if (bars.innerWidth != clientWidth_ || bars.innerHeight != clientHeight_) {
    clientWidth_ = bars.innerWidth;
    clientHeight_ = bars.innerHeight;
    form_.ClientResized(clientWidth_, clientHeight_);
  }
}

void WebFormPeer::Paint() {
  UpdateLayout();
  const Rect dirty = dirty_.Intersected({0, 0, surfaceWidth_, canvasHeight_});
  dirty_ = {};
  if (dirty.Empty()) return;
  {
    WebCanvas canvas(scale_);
    const Rect at = canvas.ToCanvas(dirty);
    forms_web_paint_begin(id_, at.left, at.top, at.width, at.height, PackedColor(form_.FormColor));
    form_.PaintControls(canvas, dirty);
    // The canvas pops its last clip as it goes, before the paint ends.
  }
  forms_web_paint_end();
}

}  // namespace forms::web
