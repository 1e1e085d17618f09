// An X input method turns key presses into composed text: dead keys, compose sequences, the
// input of scripts that have more characters than keys. The game takes no typed text anywhere:
// its keys are Tab, Enter, Space, Escape, the arrows and Alt with a letter, which FLTK reads
// from the key press itself whether or not an input method is open. Opening one still costs
// the start-up a good part of its time: Xlib loads its locale tables and parses the locale's
// whole compose table, and asks the server for fonts for a status area nobody sees.
//
// FLTK opens it, once, through this function; the game's executable answers it, ahead of the
// X library, that there is none. FLTK then reads keys with XLookupString, and says once that
// the input method did not open, which the display's opening keeps quiet (display.cpp).
#include <X11/Xlib.h>

extern "C" XIM XOpenIM(Display*, struct _XrmHashBucketRec*, char*, char*) {
  return nullptr;
}
