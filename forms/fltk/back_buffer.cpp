// FLTK's double-buffered windows present a paint with the X double-buffer extension where the
// server has it, and a swap there copies the whole window, however little was painted: a
// dragged disc would cost a full-screen copy per motion. Without the extension FLTK keeps its
// own back pixmap and copies only the painted rectangle to the window. FLTK asks for the
// extension once, through this function; the game's executable answers it, ahead of the X
// library, that the extension is not there.
#include <X11/Xlib.h>

extern "C" Status XdbeQueryExtension(Display*, int*, int*) { return 0; }
