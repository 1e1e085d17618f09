/*
 * Converts the core's RGB colour to FLTK's colour value.
 */
#pragma once

#include "forms/graphics.h"

#include <FL/Enumerations.H>

namespace forms::fltk {

inline Fl_Color ToFl(Color c) {
  return fl_rgb_color(c.r, c.g, c.b);
}

}  // namespace forms::fltk
