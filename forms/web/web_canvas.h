#pragma once

#include "forms/canvas.h"

namespace forms::web {

// Paints on the canvas of the form being painted, in its pixels: logical pixels times the
// display scale.
class WebCanvas : public Canvas {
 public:
  explicit WebCanvas(double scale) : scale_(scale) {}
  ~WebCanvas() override;
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  bool ClipTo(const Rect& r) override;

  void FillRect(const Rect& r, Color c) override;
  void Text(int x, int y, std::string_view utf8, const Font& font) override;
  void DrawPicture(const Rect& r, const Picture& picture) override;

  // A logical rectangle in canvas pixels: edges scale, so neighbours stay neighbours.
  Rect ToCanvas(const Rect& r) const;

 protected:
  void SlantedLine(int x1, int y1, int x2, int y2, Color c) override;

 private:
  double scale_;
  // A clip of the page's is pushed and not yet popped.
  bool clipped_ = false;
};

// The colour as one number for the page: 0xRRGGBB.
int PackedColor(Color c);

// A font's pixel height at `scale`.
int FontPixels(const Font& font, double scale);

}  // namespace forms::web
