#pragma once

#include <string_view>

#include "forms/geometry.h"
#include "forms/graphics.h"

namespace forms {

// What a control needs to paint itself; the back end realises it on its toolkit. All
// coordinates are logical client pixels.
class Canvas {
 public:
  virtual ~Canvas() = default;
  // Keeps what is painted next inside `r` until the next call; false when nothing of `r` is to
  // be painted this time, so that the painting can be skipped. A canvas that keeps no clip of
  // its own (a test's, which records what it is asked to paint) leaves this as it is.
  virtual bool ClipTo(const Rect& r) { return !r.Empty(); }
  virtual void FillRect(const Rect& r, Color c) = 0;
  // A line of `pen.width` pixels along the inside of `r`.
  void FrameRect(const Rect& r, const Pen& pen);
  // How wide that line is: the pen's width, but never more than half of `r`.
  static int OutlineWidth(const Rect& r, const Pen& pen);
  // A one-pixel line through both end points, which it includes.
  void Line(int x1, int y1, int x2, int y2, Color c);
  // One line of text, its cell's top-left corner at (x, y).
  virtual void Text(int x, int y, std::string_view utf8, const Font& font) = 0;
  // The picture scaled to fill `r`.
  virtual void DrawPicture(const Rect& r, const Picture& picture) = 0;

 protected:
  // A line neither level nor upright, as wide as a logical pixel, through the middles of its
  // end pixels. Level and upright lines never come here: they are filled rectangles.
  virtual void SlantedLine(int x1, int y1, int x2, int y2, Color c) = 0;
};

}  // namespace forms
