#pragma once

#include "forms/graphics.h"

#include <FL/Enumerations.H>

namespace forms::fltk {

struct FltkFont {
  Fl_Font face = FL_HELVETICA;
  Fl_Fontsize size = 11;
};

// The FLTK face and pixel size that show a layout's font at the given display scale.
FltkFont MapFont(const Font& font, double scale = 1.0);

// Makes the font current for fl_draw, fl_width and fl_height.
void SelectFont(const Font& font, double scale = 1.0);

// Throws forms::Exception, one line saying what to install, when the system knows no font at
// all: FLTK would stop the program at its first text, with a message of its own in English.
void RequireSomeFont();

}  // namespace forms::fltk
