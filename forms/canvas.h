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
  virtual void FillRect(const Rect& r, Color c) = 0;
  // A line of `pen.width` pixels along the inside of `r`.
  virtual void FrameRect(const Rect& r, const Pen& pen) = 0;
  virtual void Line(int x1, int y1, int x2, int y2, Color c) = 0;
  // One line of text, its cell's top-left corner at (x, y).
  virtual void Text(int x, int y, std::string_view utf8, const Font& font) = 0;
  // The picture scaled to fill `r`.
  virtual void DrawPicture(const Rect& r, const Picture& picture) = 0;
};

}  // namespace forms
