#include "forms/form.h"

#include <algorithm>

#include "forms/key_repeats.h"
#include "forms/memo.h"

namespace forms {

Form::Form() = default;

Form::~Form() {
  // The window refers to the controls, so it goes first.
  peer_.reset();
}

MainMenu& Form::CreateMenu() {
  menus_.push_back(std::make_unique<MainMenu>(*this));
  return *menus_.back();
}

void Form::Added(Control& control) {
  if (peer_) peer_->ControlAdded(control);
  Invalidate(control.ClientBounds());
}

void Form::Destroy(Control& control) {
  pointer_.Forget(control);
  if (peer_) peer_->ControlRemoved(control);
  Invalidate(control.ClientBounds());
  std::erase_if(controls_, [&](const std::unique_ptr<Control>& c) { return c.get() == &control; });
}

namespace {

int TabOrderOf(const Control& control) {
  if (const auto* button = dynamic_cast<const Button*>(&control)) return button->TabOrder;
  if (const auto* memo = dynamic_cast<const Memo*>(&control)) return memo->TabOrder;
  return 0;
}

}  // namespace

std::vector<Control*> Form::TabOrder() const {
  std::vector<Control*> order;
  for (const auto& c : controls_) {
    if (c->IsWindowed()) order.push_back(c.get());
  }
  // Stable, as the tab order needs (controls of one TabOrder keep the order they were made in):
  // an insertion sort, for a form's handful of windowed controls, rather than the library's
  // merge sort, a tenth of the browser game's code for the C++ library.
  for (std::size_t i = 1; i < order.size(); ++i) {
    Control* const control = order[i];
    const int key = TabOrderOf(*control);
    std::size_t j = i;
    for (; j > 0 && TabOrderOf(*order[j - 1]) > key; --j) order[j] = order[j - 1];
    order[j] = control;
  }
  return order;
}

Rect Form::ContentExtent() const {
  Rect extent;
  for (const auto& c : controls_) {
    if (!c->Showing() || c->GetAlign() != Align::None) continue;
    const Rect r = c->ClientBounds();
    extent = extent.United({0, 0, r.Right(), r.Bottom()});
  }
  return extent;
}

void Form::ClientResized(int width, int height) {
  (void)height;
  clientWidth_ = width;
  for (const auto& c : controls_) {
    if (c->GetAlign() == Align::Top) c->SetBounds({0, 0, width, c->Height()});
  }
}

void Form::Show() {
  showing_ = true;
  if (peer_) peer_->Show();
}

void Form::Hide() {
  pointer_.CancelCapture();
  showing_ = false;
  if (peer_) peer_->Hide();
}

void Form::Close() {
  if (inModalLoop_) {
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    return;
  }
  Hide();
}

int Form::ShowModal() {
  modalResult_ = mrNone;
  showing_ = true;
  inModalLoop_ = true;
  if (peer_) peer_->ShowModal();
  inModalLoop_ = false;
  showing_ = false;
  return modalResult_;
}

Button* Form::DefaultButton() const {
  for (const auto& c : controls_) {
    auto* button = dynamic_cast<Button*>(c.get());
    if (button != nullptr && button->Default) return button;
  }
  return nullptr;
}

bool Form::PressDefaultButton() {
  Button* button = DefaultButton();
  if (button == nullptr || !button->Enabled() || !button->Showing()) return false;
  button->Click();
  return true;
}

bool Form::KeyDown(KeyCode key, ShiftState shift) {
  if (key == 0 || TheKeyboard().Pressed(key)) return false;
  if (!OnKeyDown) return false;
  KeyCode left = key;
  OnKeyDown(*this, left, shift);
  return left == 0;
}

void Form::KeyUp(KeyCode key) {
  TheKeyboard().Released(key);
}

void Form::PaintControls(Canvas& canvas, const Rect& dirty) const {
  for (const auto& control : controls_) {
    if (control->IsWindowed() || !control->Showing()) continue;
    const Rect visible = control->VisibleClientBounds().Intersected(dirty);
    if (visible.Empty() || !canvas.ClipTo(visible)) continue;
    control->Paint(canvas, control->ClientBounds());
  }
}

void Form::Invalidate(const Rect& r) {
  if (peer_ && !r.Empty()) peer_->Invalidate(r);
}

void Form::Repaint() {
  // Every change that shows has already marked its area, so painting what is marked brings the
  // whole window up to date without painting again what has not changed.
  if (peer_) peer_->RepaintNow();
}

void Form::AccessibleChanged() {
  if (peer_) peer_->AccessibleChanged();
}

void Form::Announce(const std::string& sentence) {
  if (peer_ && !sentence.empty()) peer_->Announce(sentence);
}

void Form::AttachPeer(std::unique_ptr<FormPeer> peer) {
  peer_ = std::move(peer);
}

void Form::DoCreate() {
  if (OnCreate) OnCreate(*this);
}

void Form::ControlChanged(Control& control) {
  if (peer_ && control.IsWindowed()) peer_->ControlChanged(control);
}

}  // namespace forms
