#pragma once

#include <array>
#include <optional>

#include "forms/keyboard.h"
#include "forms/win32/windows_api.h"

namespace forms::win32 {

// A key message in the core's terms: which key, pressed or let go.
struct KeyStroke {
  KeyCode key = 0;
  bool pressed = false;
  bool operator==(const KeyStroke&) const = default;
};

// Names the keys of WM_KEYDOWN and WM_KEYUP messages (and their WM_SYS twins) for the core. The
// virtual-key codes are the core's own key codes, but a key's release is not always named as its
// press was: a keypad key pressed with Num Lock on and let go with it off (as xdotool types a
// keypad digit) is VK_NUMPAD3 going down and VK_NEXT coming up. Each release is therefore named
// as the press of the same physical key (its scan code) was, so that the core sees that key let
// go. The message's own word on repeats (bit 30, the key's previous state) is not used: Windows
// keeps such a key down for good in its key state, and marks every later press of it a repeat.
class KeyNames {
 public:
  // The stroke a message stands for; nothing for other messages.
  std::optional<KeyStroke> Translate(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  // By scan code, with the extended-key flag as its ninth bit: the key each was pressed as.
  std::array<KeyCode, 512> pressedAs_{};
};

}  // namespace forms::win32
