/*
 * Turns the form's logical drawing calls into calls on the page's canvas, scaling coordinates by
 * scale_ and packing colours into one number. At most one clip is pushed at a time: ClipTo pops
 * the previous clip before pushing, and the destructor pops the last, so pushes and pops on the
 * page stay balanced.
 */
#include "forms/web/web_canvas.h"

#include "forms/display_scale.h"
#include "forms/text.h"
#include "forms/web/dom.h"

namespace forms::web {

int PackedColor(Color c) {
  // Example: r 0x12, g 0x34, b 0x56 gives 0x123456.
  return (c.r << 16) | (c.g << 8) | c.b;
}

int FontPixels(const Font& font, double scale) {
  // At least one pixel, so a tiny font at a small scale still has a height.
  return std::max(1, ScaledLength(FontPixelSize(font), scale));
}

Rect WebCanvas::ToCanvas(const Rect& r) const {
  const int left = ScaledLength(r.left, scale_), top = ScaledLength(r.top, scale_);
  return {left, top, ScaledLength(r.Right(), scale_) - left,
          ScaledLength(r.Bottom(), scale_) - top};
}

WebCanvas::~WebCanvas() {
  if (clipped_) forms_web_clip_pop();
}

bool WebCanvas::ClipTo(const Rect& r) {
  const Rect clip = ToCanvas(r);
  // An empty clip pushes nothing and keeps any earlier clip in force; the caller learns of it from
  // false.
  if (clip.Empty()) return false;
  if (clipped_) forms_web_clip_pop();
  forms_web_clip_push(clip.left, clip.top, clip.width, clip.height);
  clipped_ = true;
  return true;
}

void WebCanvas::FillRect(const Rect& r, Color c) {
  const Rect at = ToCanvas(r);
  if (!at.Empty()) forms_web_fill(at.left, at.top, at.width, at.height, PackedColor(c));
}

void WebCanvas::Text(int x, int y, std::string_view utf8, const Font& font) {
  if (utf8.empty()) return;
  forms_web_text(ScaledLength(x, scale_), ScaledLength(y, scale_), utf8.data(),
                 static_cast<int>(utf8.size()), FontPixels(font, scale_), font.bold ? 1 : 0,
                 PackedColor(font.color));
}

void WebCanvas::DrawPicture(const Rect& r, const Picture& picture) {
  ForEachPictureRun(r, picture, [this](const Rect& run, Color c) { FillRect(run, c); });
}

void WebCanvas::SlantedLine(int x1, int y1, int x2, int y2, Color c) {
  // The half pixel puts the line through pixel centres: x 2 at scale 1.5 becomes 3.75.
  forms_web_line((x1 + 0.5) * scale_, (y1 + 0.5) * scale_, (x2 + 0.5) * scale_, (y2 + 0.5) * scale_,
                 scale_, PackedColor(c));
}

}  // namespace forms::web
