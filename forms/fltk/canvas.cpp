#include "forms/fltk/canvas.h"

#include "forms/fltk/colors.h"
#include "forms/fltk/fonts.h"

#include <FL/fl_draw.H>
#include <FL/x.H>

namespace forms::fltk {

void FltkCanvas::UseColor(Color c) {
  // A shape paints its outline and its face in turn, each in a few rectangles of one colour.
  const Fl_Color wanted = ToFl(c);
  if (fl_color() != wanted) fl_color(wanted);
}

bool FltkCanvas::ClipTo(const Rect& r) {
  const Rect onWindow = mapping_.ToWindow(r).Intersected(box_);
  if (onWindow.Empty() ||
      !fl_not_clipped(onWindow.left, onWindow.top, onWindow.width, onWindow.height)) {
    return false;
  }
  clip_ = onWindow;
  return true;
}

void FltkCanvas::FillWindowRect(const Rect& r, Color c) {
  const Rect cut = r.Intersected(clip_);
  if (cut.Empty()) return;
  UseColor(c);
  // Inside the canvas widget, so well within X's 16-bit coordinates.
  XFillRectangle(fl_display, fl_window, fl_gc, cut.left, cut.top, static_cast<unsigned>(cut.width),
                 static_cast<unsigned>(cut.height));
}

void FltkCanvas::FillRect(const Rect& r, Color c) {
  FillWindowRect(mapping_.ToWindow(r), c);
}

void FltkCanvas::SlantedLine(int x1, int y1, int x2, int y2, Color c) {
  if (clip_.Empty()) return;
  fl_push_clip(clip_.left, clip_.top, clip_.width, clip_.height);
  fl_color(ToFl(c));
  const int width = mapping_.ToWindowLength(1);
  if (width > 1) fl_line_style(FL_SOLID, width);
  fl_line(mapping_.ToWindowX(x1), mapping_.ToWindowY(y1), mapping_.ToWindowX(x2),
          mapping_.ToWindowY(y2));
  if (width > 1) fl_line_style(0);
  fl_pop_clip();
}

void FltkCanvas::Text(int x, int y, std::string_view utf8, const Font& font) {
  if (utf8.empty() || clip_.Empty()) return;
  fl_push_clip(clip_.left, clip_.top, clip_.width, clip_.height);
  SelectFont(font, mapping_.scale);
  fl_color(ToFl(font.color));
  // FLTK draws from the baseline; the core gives the top of the text cell.
  fl_draw(utf8.data(), static_cast<int>(utf8.size()), mapping_.ToWindowX(x),
          mapping_.ToWindowY(y) + fl_height() - fl_descent());
  fl_pop_clip();
}

void FltkCanvas::DrawPicture(const Rect& r, const Picture& picture) {
  ForEachPictureRun(mapping_.ToWindow(r), picture,
                    [this](const Rect& run, Color c) { FillWindowRect(run, c); });
}

}  // namespace forms::fltk
