#include "forms/fltk/error_box.h"

#include "forms/fltk/colors.h"
#include "forms/fltk/fonts.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace forms::fltk {

namespace {

const Font MessageFont{};
constexpr int Margin = 12;
constexpr int SignSize = 32;
constexpr int MaxTextWidth = 360;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;

// The red disc with a white cross of an error message.
class StopSign : public Fl_Widget {
 public:
  StopSign(int x, int y) : Fl_Widget(x, y, SignSize, SignSize) {}
  void draw() override {
    fl_color(fl_rgb_color(255, 0, 0));
    fl_pie(x(), y(), w(), h(), 0, 360);
    fl_color(FL_WHITE);
    fl_line_style(FL_SOLID | FL_CAP_ROUND, 3);
    const int inset = w() / 3;
    fl_line(x() + inset, y() + inset, x() + w() - inset, y() + h() - inset);
    fl_line(x() + w() - inset, y() + inset, x() + inset, y() + h() - inset);
    fl_line_style(0);
  }
};

// The message as written: FLTK's labels would read '&' and '@' as markup.
class MessageText : public Fl_Widget {
 public:
  MessageText(int x, int y, int w, int h, const std::string& text)
      : Fl_Widget(x, y, w, h), text_(text) {}
  void draw() override {
    SelectFont(MessageFont);
    fl_color(ToFl(MessageFont.color));
    fl_draw(text_.c_str(), x(), y(), w(), h(),
            FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP, nullptr, 0);
  }

 private:
  std::string text_;
};

void Dismiss(Fl_Widget* widget, void*) {
  Fl_Window* window = widget->window() != nullptr ? widget->window() : widget->as_window();
  if (window != nullptr) window->hide();
}

}  // namespace

void ShowErrorBox(const std::string& message, const std::string& title) {
  SelectFont(MessageFont);
  int textW = MaxTextWidth, textH = 0;
  fl_measure(message.c_str(), textW, textH, 0);
  textW = std::max(textW, 1);
  const int contentH = std::max(textH, SignSize);
  const int boxW = std::max(Margin * 3 + SignSize + textW, ButtonWidth + 2 * Margin);
  const int boxH = Margin * 3 + contentH + ButtonHeight;

  Fl_Window box(boxW, boxH);
  box.copy_label(title.c_str());
  box.color(ToFl(colors::ButtonFace));
  new StopSign(Margin, Margin);
  new MessageText(Margin * 2 + SignSize, Margin + (contentH - textH) / 2, textW, textH, message);
  auto* ok = new Fl_Button((boxW - ButtonWidth) / 2, boxH - Margin - ButtonHeight, ButtonWidth,
                           ButtonHeight, "OK");
  const FltkFont font = MapFont(MessageFont);
  ok->labelfont(font.face);
  ok->labelsize(font.size);
  ok->shortcut(FL_Enter);
  ok->callback(Dismiss);
  box.end();
  box.callback(Dismiss);
  box.size_range(boxW, boxH, boxW, boxH);
  int X = 0, Y = 0, W = 0, H = 0;
  Fl::screen_work_area(X, Y, W, H);
  box.position(X + (W - boxW) / 2, Y + (H - boxH) / 2);
  box.set_modal();
  box.show();
  while (box.shown()) Fl::wait();
}

}  // namespace forms::fltk
