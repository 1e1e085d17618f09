#pragma once

// Here as in every file of this folder our own headers come first: FLTK's text and drawing
// headers bring in Xlib, whose macros (None, Button1 ...) would rewrite our enumerators.
#include "forms/fltk/control_widget.h"
#include "forms/memo.h"

#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>

#include <memory>
#include <string>

namespace forms::fltk {

// A read-only, word-wrapping text box without scroll bars. It is an editor that refuses every
// change, so that the caret shows and moves with a click or the arrow keys.
class MemoWidget : public Fl_Text_Editor, public ControlWidget {
 public:
  explicit MemoWidget(Memo& memo);
  ~MemoWidget() override;

  Fl_Widget& Widget() override { return *this; }
  Control* Source() const override { return memo_; }
  void Sync(const ClientMapping& mapping) override;
  void Detach() override { memo_ = nullptr; }

  int handle(int event) override;
  void draw() override;
  void resize(int x, int y, int w, int h) override;

 private:
  int HandleEvent(int event);
  void NotifyMouseDown();
  void HideScrollBars();
  static void TextModified(int pos, int inserted, int deleted, int restyled,
                           const char* deletedText, void* widget);

  Memo* memo_;
  std::unique_ptr<Fl_Text_Buffer> text_;
  // What the buffer holds, kept to be compared with the memo's text without a copy of the
  // buffer's at every layout.
  std::string shown_;
  ClientMapping mapping_;
  // Re-wrapping lays the whole text out again, so it is asked for only when it changes.
  int wrapping_ = -1;
  // FLTK's caret is this many display pixels wide at any scale.
  static constexpr int ToolkitCaretWidth = 2;
  // Display pixels added to it so that it is as many logical pixels wide.
  int caretWidening_ = 0;
};

}  // namespace forms::fltk
