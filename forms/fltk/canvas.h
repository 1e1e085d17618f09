#pragma once

#include "forms/canvas.h"
#include "forms/fltk/client_mapping.h"

namespace forms::fltk {

// Draws what the controls paint with FLTK's drawing calls, inside the canvas widget's draw().
//
// The canvas keeps the part of the window the control being painted may touch, and cuts its
// rectangles to it itself: X already clips to the region of the paint, and a clip of X's per
// control would cost a region of FLTK's and a request to the server for every control that a
// moving disc passes over. Text and slanted lines, which it cannot cut, are clipped by X.
class FltkCanvas : public Canvas {
 public:
  // `box`: the part of the window this paint may touch, in window pixels.
  FltkCanvas(const ClientMapping& mapping, const Rect& box)
      : mapping_(mapping), box_(box), clip_(box) {}

  // A client rectangle, cut to the paint's box; false when X clips all of it away.
  bool ClipTo(const Rect& r) override;
  // A rectangle given in window pixels.
  void FillWindowRect(const Rect& r, Color c);

  void FillRect(const Rect& r, Color c) override;
  void Text(int x, int y, std::string_view utf8, const Font& font) override;
  void DrawPicture(const Rect& r, const Picture& picture) override;

 protected:
  void SlantedLine(int x1, int y1, int x2, int y2, Color c) override;

 private:
  void UseColor(Color c);

  ClientMapping mapping_;
  Rect box_;
  Rect clip_;
};

}  // namespace forms::fltk
