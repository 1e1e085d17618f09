#pragma once

#include "forms/keyboard.h"

namespace forms {

// Which key presses are the keyboard repeating a held key, decided from the presses and
// releases alone. What the platforms say of it differs and is not always right: Win32's
// previous-state bit stays set for a keypad key let go under the other Num Lock state (its
// release is then named as another key), X repeats a held key as pairs of releases and
// presses unless asked not to, and a browser's KeyboardEvent.repeat is only what the browser
// was told. A keyboard repeats only the key pressed last, and only until it is let go.
class KeyRepeats {
 public:
  // True when this press repeats the held key: the key pressed last, not let go since.
  bool Pressed(KeyCode key);
  void Released(KeyCode key);
  // No key is known to be down (a new application, a keyboard handed back).
  void Forget() { held_ = 0; }

 private:
  KeyCode held_ = 0;
};

// The program's one keyboard. All its forms share it: a key pressed in one window may be let go
// in another (F1 opens the help over the main window while F1 is still down).
KeyRepeats& TheKeyboard();

// The program's windows lost the keyboard to another program. A key held then is let go where
// the program cannot see it, so the next press of it, back here, must count as a press.
void KeyboardLost();

}  // namespace forms
