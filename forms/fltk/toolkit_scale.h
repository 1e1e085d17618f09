#pragma once

#include <FL/Enumerations.H>

namespace forms::fltk {

// Makes what FLTK draws by itself follow the display scale: the bevels of buttons, text boxes
// and scroll bars, and the scroll bars' thickness. FLTK 1.3 knows of no scale, and these are
// the same for every window, so it is done once, before the first window. Does nothing at 1.
void ScaleToolkit(double scale);

// A sunken box for the text boxes: the bevel of FL_DOWN_BOX, and inside it the extra room that
// keeps the text widget's fixed margins at their logical size.
Fl_Boxtype TextBoxType();

}  // namespace forms::fltk
