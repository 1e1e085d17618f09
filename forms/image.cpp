/*
 * Stores a picture, reports the change, and paints it stretched over the given rectangle unless it
 * is empty.
 */
#include "forms/image.h"

namespace forms {

void Image::SetPicture(Picture picture) {
  picture_ = std::move(picture);
  Changed();
}

void Image::Paint(Canvas& canvas, const Rect& at) const {
  if (!picture_.Empty()) canvas.DrawPicture(at, picture_);
}

}  // namespace forms
