#pragma once

#include "forms/canvas.h"
#include "forms/fltk/client_mapping.h"

namespace forms::fltk {

// Draws what the controls paint with FLTK's drawing calls, inside the canvas widget's draw().
class FltkCanvas : public Canvas {
 public:
  explicit FltkCanvas(const ClientMapping& mapping) : mapping_(mapping) {}

  void FillRect(const Rect& r, Color c) override;
  void Text(int x, int y, std::string_view utf8, const Font& font) override;
  void DrawPicture(const Rect& r, const Picture& picture) override;

 protected:
  void SlantedLine(int x1, int y1, int x2, int y2, Color c) override;

 private:
  void FillWindowRect(const Rect& r, Color c);

  ClientMapping mapping_;
};

}  // namespace forms::fltk
