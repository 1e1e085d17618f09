#include "forms/fltk/memo_widget.h"

#include "forms/application.h"
#include "forms/fltk/colors.h"
#include "forms/fltk/fonts.h"
#include "forms/fltk/key_events.h"
#include "forms/fltk/pointer_events.h"
#include "forms/fltk/toolkit_scale.h"

#include <FL/Fl.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

namespace forms::fltk {

MemoWidget::MemoWidget(Memo& memo)
    : Fl_Text_Editor(0, 0, 10, 10), memo_(&memo), text_(std::make_unique<Fl_Text_Buffer>()) {
  // The buffer is attached by the first Sync, once the font is known: FLTK measures whatever
  // it holds in the font it has, and would open its own default font for nothing.
  box(TextBoxType());
  color(FL_WHITE);
  // With no side named for them, FLTK never shows the scroll bars.
  scrollbar_align(FL_ALIGN_CENTER);
  scrollbar_width(0);
  cursor_style(SIMPLE_CURSOR);
  cursor_color(FL_BLACK);
  show_cursor();
}

MemoWidget::~MemoWidget() {
  // The buffer goes before FLTK's part of the box, which must not reach it then. Detached the
  // ordinary way, FLTK would first lay out the removal of the whole text, which nobody sees.
  if (buffer() == nullptr) return;
  text_->remove_modify_callback(TextModified, this);
  text_->remove_predelete_callback(buffer_predelete_cb, this);
  mBuffer = nullptr;
}

void MemoWidget::Sync(const ClientMapping& mapping) {
  if (memo_ == nullptr) return;
  mapping_ = mapping;
  // The font goes first: the text is then measured once, in the font it is shown in.
  const FltkFont font = MapFont(memo_->GetFont(), mapping.scale);
  if (textfont() != font.face || textsize() != font.size) {
    textfont(font.face);
    textsize(font.size);
    redraw();
  }
  textcolor(ToFl(memo_->GetFont().color));
  const int wrapping = memo_->WordWrap ? 1 : 0;
  if (wrapping != wrapping_) {
    wrap_mode(wrapping != 0 ? WRAP_AT_BOUNDS : WRAP_NONE, 0);
    wrapping_ = wrapping;
  }
  // Each change of width lays the whole text out again, and so does each change of text: the
  // box takes its place while its buffer is still empty, and then the text, measured once.
  caretWidening_ = std::max(0, mapping.ToWindowLength(ToolkitCaretWidth) - ToolkitCaretWidth);
  if (buffer() == nullptr) {
    buffer(text_.get());
    text_->remove_modify_callback(buffer_modified_cb, this);
    text_->add_modify_callback(TextModified, this);
  }
  SyncPlacement(*this, *memo_, mapping);
  std::string wanted = memo_->Text();
  if (wanted != shown_) {
    text_->text(wanted.c_str());
    shown_ = std::move(wanted);
  }
}

void MemoWidget::TextModified(int pos, int inserted, int deleted, int restyled,
                              const char* deletedText, void* widget) {
  auto* self = static_cast<MemoWidget*>(widget);
  // A selection that grows or shrinks changes no text, but FLTK would still work out again
  // where the lines around it wrap, in a scratch copy of them made for each step of a drag:
  // those short-lived blocks, each a little longer or shorter than the last, are what drove
  // the C library's heap up by 128 KiB steps over long play. Nothing moves, so the characters
  // are only painted again.
  if (inserted == 0 && deleted == 0) {
    self->redisplay_range(pos, pos + restyled);
    return;
  }
  buffer_modified_cb(pos, inserted, deleted, restyled, deletedText, widget);
}

void MemoWidget::resize(int x, int y, int w, int h) {
  Fl_Text_Editor::resize(x, y, w, h);
  HideScrollBars();
}

void MemoWidget::HideScrollBars() {
  mVScrollBar->clear_visible();
  mHScrollBar->clear_visible();
}

void MemoWidget::NotifyMouseDown() {
  Memo* memo = memo_;
  const auto button = ButtonOf(Fl::event_button());
  if (memo == nullptr || !memo->OnMouseDown || !button) return;
  // Positions are in the client area, inside the sunken border (and not the text's margin).
  const int x = mapping_.ToLogicalLength(Fl::event_x() - this->x() - Fl::box_dx(FL_DOWN_BOX));
  const int y = mapping_.ToLogicalLength(Fl::event_y() - this->y() - Fl::box_dy(FL_DOWN_BOX));
  const ShiftState shift = CurrentShift();
  const MouseButton pressed = *button;
  RunGuarded([=] { memo->OnMouseDown(*memo, pressed, shift, x, y); });
}

void MemoWidget::draw() {
  Fl_Text_Editor::draw();
  // FLTK's caret is a bar of two display pixels from the insert position on, whatever the
  // scale; scaled up, it is widened to the left to two logical pixels.
  if (caretWidening_ == 0 || Fl::focus() != this || mCursorOn == 0 || buffer() == nullptr) return;
  int X = 0, Y = 0;
  if (position_to_xy(insert_position(), &X, &Y) == 0) return;
  fl_push_clip(text_area.x, text_area.y, text_area.w, text_area.h);
  fl_color(active_r() ? cursor_color() : fl_inactive(cursor_color()));
  fl_rectf(X - caretWidening_, Y, caretWidening_, mMaxsize);
  fl_pop_clip();
}

int MemoWidget::handle(int event) {
  // FLTK repaints only the characters around a caret that moved; the wider caret reaches past
  // them, so the box is painted whole.
  const int handled = HandleEvent(event);
  if (caretWidening_ > 0 && handled != 0) redraw();
  return handled;
}

int MemoWidget::HandleEvent(int event) {
  switch (event) {
    case FL_PUSH:
      NotifyMouseDown();
      return Fl_Text_Editor::handle(event);
    case FL_KEYBOARD:
      // The core has no Meta key: keys with it are the desktop's.
      if ((Fl::event_state() & FL_META) != 0) return 0;
      switch (Memo::KeyAction(CurrentKey(), CurrentShift())) {
        case MemoKey::Keep:
          return Fl_Text_Editor::handle(event);
        case MemoKey::PassOn:
          return 0;
        case MemoKey::Swallow:
          return 1;
      }
      return 1;
    case FL_PASTE:
      return 1;
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_LEAVE:
    case FL_DND_RELEASE:
      return 0;
    default:
      return Fl_Text_Editor::handle(event);
  }
}

}  // namespace forms::fltk
