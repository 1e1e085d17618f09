/*
 * Remembers the last key pressed in one shared keyboard; a press of that same nonzero key, not
 * released since, is a repeat.
 */
#include "forms/key_repeats.h"

namespace forms {

bool KeyRepeats::Pressed(KeyCode key) {
  const bool repeat = key != 0 && key == held_;
  held_ = key;
  return repeat;
}

void KeyRepeats::Released(KeyCode key) {
  if (key == held_) held_ = 0;
}

KeyRepeats& TheKeyboard() {
  static KeyRepeats keyboard;
  return keyboard;
}

void KeyboardLost() {
  TheKeyboard().Forget();
}

}  // namespace forms
