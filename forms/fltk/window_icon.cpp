/*
 * Copies a Picture into a new four-channel FLTK image, one red, green, blue and alpha byte per
 * pixel, row by row; an empty picture gives no image.
 */
#include "forms/fltk/window_icon.h"

#include <cstddef>

namespace forms::fltk {

std::unique_ptr<Fl_RGB_Image> MakeRgbaImage(const Picture& picture) {
  if (picture.Empty()) return nullptr;
  const auto count =
      static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  auto* pixels = new uchar[count * 4];
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      // Rows are laid out one after another: in a picture 10 pixels wide, pixel (2, 1) starts at
      // byte (1 * 10 + 2) * 4 = 48.
      uchar* p = pixels + (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                           static_cast<std::size_t>(x)) *
                              4;
      const Color c = picture.At(x, y);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      // Transparent pixels get alpha 0, and every other pixel is fully opaque.
      p[3] = picture.TransparentAt(x, y) ? 0 : 255;
    }
  }
  auto image = std::make_unique<Fl_RGB_Image>(pixels, picture.width, picture.height, 4);
  // The image deletes the pixels with itself.
  image->alloc_array = 1;
  return image;
}

}  // namespace forms::fltk
