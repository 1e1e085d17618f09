/*
 * Builds and runs a modal error dialog. ShowErrorBox measures the message in the message font at
 * the display scale, sizes a window around a stop-sign widget, a text widget and an OK button, and
 * centres it on the work area. It then runs the FLTK event loop until the window is hidden. The OK
 * button and the window's close callback both go through Dismiss. The widgets made with new while
 * the stack window is the current group become its children.
 */
#include "forms/fltk/error_box.h"

#include "forms/fltk/client_mapping.h"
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
constexpr int CrossWidth = 3;
constexpr int MaxTextWidth = 360;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;

// The red disc with a white cross of an error message.
class StopSign : public Fl_Widget {
 public:
  StopSign(int x, int y, double scale)
      : Fl_Widget(x, y, ScaledLength(SignSize, scale), ScaledLength(SignSize, scale)),
        crossWidth_(ScaledLength(CrossWidth, scale)) {}
  void draw() override {
    fl_color(fl_rgb_color(255, 0, 0));
    fl_pie(x(), y(), w(), h(), 0, 360);
    fl_color(FL_WHITE);
    fl_line_style(FL_SOLID | FL_CAP_ROUND, crossWidth_);
    // At scale 1 the sign is 32 wide, so the inset is 10 and each stroke runs from 10 to 22.
    const int inset = w() / 3;
    fl_line(x() + inset, y() + inset, x() + w() - inset, y() + h() - inset);
    fl_line(x() + w() - inset, y() + inset, x() + inset, y() + h() - inset);
    // This resets the pen so later drawing is not done with the thick round-capped line.
    fl_line_style(0);
  }

 private:
  int crossWidth_;
};

// The message as written: FLTK's labels would read '&' and '@' as markup.
class MessageText : public Fl_Widget {
 public:
  MessageText(int x, int y, int w, int h, const std::string& text, double scale)
      : Fl_Widget(x, y, w, h), text_(text), scale_(scale) {}
  void draw() override {
    SelectFont(MessageFont, scale_);
    fl_color(ToFl(MessageFont.color));
    // The trailing 0 turns off '@' symbol parsing, matching the measurement in ShowErrorBox.
    fl_draw(text_.c_str(), x(), y(), w(), h(),
            FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP, nullptr, 0);
  }

 private:
  std::string text_;
  double scale_;
};

void Dismiss(Fl_Widget* widget, void*) {
  // A button's window() is the box, while the top-level box itself has no enclosing window, so it
  // is reached through as_window.
  Fl_Window* window = widget->window() != nullptr ? widget->window() : widget->as_window();
  if (window != nullptr) window->hide();
}

}  // namespace

void ShowErrorBox(const std::string& message, const std::string& title, double scale) {
  const int margin = ScaledLength(Margin, scale);
  const int signSize = ScaledLength(SignSize, scale);
  const int buttonW = ScaledLength(ButtonWidth, scale);
  const int buttonH = ScaledLength(ButtonHeight, scale);
  SelectFont(MessageFont, scale);
  // With a nonzero width preset, fl_measure wraps at that width and returns the width and height
  // the wrapped text takes. It needs the font selected first.
  int textW = ScaledLength(MaxTextWidth, scale), textH = 0;
  fl_measure(message.c_str(), textW, textH, 0);
  // An empty message measures 0 wide; at least 1 keeps the text widget a real size.
  textW = std::max(textW, 1);
  const int contentH = std::max(textH, signSize);
  // At scale 1 with text 200 wide, this gives max(36 + 32 + 200, 75 + 24) = 268.
  const int boxW = std::max(margin * 3 + signSize + textW, buttonW + 2 * margin);
  const int boxH = margin * 3 + contentH + buttonH;

  Fl_Window box(boxW, boxH);
  box.copy_label(title.c_str());
  box.color(ToFl(colors::ButtonFace));
  new StopSign(margin, margin, scale);
  new MessageText(margin * 2 + signSize, margin + (contentH - textH) / 2, textW, textH, message,
                  scale);
  auto* ok = new Fl_Button((boxW - buttonW) / 2, boxH - margin - buttonH, buttonW, buttonH, "OK");
  const FltkFont font = MapFont(MessageFont, scale);
  ok->labelfont(font.face);
  ok->labelsize(font.size);
  ok->shortcut(FL_Enter);
  ok->callback(Dismiss);
  box.end();
  box.callback(Dismiss);
  // Equal minimum and maximum keep the box from being resized.
  box.size_range(boxW, boxH, boxW, boxH);
  int X = 0, Y = 0, W = 0, H = 0;
  Fl::screen_work_area(X, Y, W, H);
  box.position(X + (W - boxW) / 2, Y + (H - boxH) / 2);
  box.set_modal();
  // The loop below returns only once Dismiss or the window manager has hidden the box.
  box.show();
  while (box.shown()) Fl::wait();
}

}  // namespace forms::fltk
