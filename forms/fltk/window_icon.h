#pragma once

#include "forms/graphics.h"

#include <FL/Fl_RGB_Image.H>

#include <memory>

namespace forms::fltk {

// An RGBA image of the picture, its transparent pixels fully transparent, that owns its pixels.
std::unique_ptr<Fl_RGB_Image> MakeRgbaImage(const Picture& picture);

}  // namespace forms::fltk
