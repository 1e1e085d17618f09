#include "forms/fltk/button_widget.h"

#include "forms/application.h"
#include "forms/fltk/colors.h"
#include "forms/fltk/focus_marks.h"
#include "forms/fltk/fonts.h"
#include "forms/form.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

namespace forms::fltk {

namespace {

// FLTK reads '@' in a label as the start of a symbol; the game's captions mean the character.
std::string LabelFor(const std::string& caption) {
  std::string label;
  for (const char c : caption) {
    label += c;
    if (c == '@') label += '@';
  }
  return label;
}

}  // namespace

ButtonWidget::ButtonWidget(Button& button) : Fl_Button(0, 0, 1, 1), button_(&button) {
  callback(Clicked, this);
}

void ButtonWidget::Sync(const ClientMapping& mapping) {
  if (button_ == nullptr) return;
  const std::string label = LabelFor(button_->Caption());
  if (this->label() == nullptr || label != this->label()) copy_label(label.c_str());
  // A button has no font of its own: it takes its form's.
  const FltkFont font = MapFont(button_->Owner().FormFont, mapping.scale);
  labelfont(font.face);
  labelsize(font.size);
  labelcolor(ToFl(button_->Owner().FormFont.color));
  outlineWidth_ = std::max(1, mapping.ToWindowLength(1));
  SyncPlacement(*this, *button_, mapping);
  redraw();
}

void ButtonWidget::Press() {
  Button* button = button_;
  if (button != nullptr) RunGuarded([button] { button->Click(); });
}

void ButtonWidget::Clicked(Fl_Widget*, void* self) {
  static_cast<ButtonWidget*>(self)->Press();
}

void ButtonWidget::draw() {
  // Scaled up, FLTK's own one-pixel focus dots give way to dots as wide as the outline.
  const bool scaledFocus = outlineWidth_ > 1 && Fl::focus() == this && Fl::visible_focus() != 0;
  if (scaledFocus) Fl::visible_focus(0);
  Fl_Button::draw();
  if (scaledFocus) {
    Fl::visible_focus(1);
    fl_color(fl_contrast(FL_BLACK, color()));
    const Fl_Boxtype b = box();
    DrawFocusDots(x() + Fl::box_dx(b), y() + Fl::box_dy(b), w() - Fl::box_dw(b),
                  h() - Fl::box_dh(b), outlineWidth_);
  }
  // The default button wears the black outline that tells the player Enter presses it.
  if (button_ != nullptr && button_->Default) {
    fl_color(active_r() ? FL_BLACK : FL_DARK3);
    for (int i = 0; i < outlineWidth_; ++i) fl_rect(x() + i, y() + i, w() - 2 * i, h() - 2 * i);
  }
}

}  // namespace forms::fltk
