#pragma once

#include <functional>

#include "forms/control.h"

namespace forms {

// A key of the keyboard, named by where it is rather than by what it types: the Windows
// virtual-key code, which the Win32 back end gets as it is. Every other back end translates its
// own key events to these (FLTK's key symbols, a browser's KeyboardEvent.code), so the game
// reads the same code for the key marked "1" on any layout, Shift or not. Zero is no key.
using KeyCode = unsigned;

namespace keys {
inline constexpr KeyCode Backspace = 0x08, Tab = 0x09, Return = 0x0D, Escape = 0x1B, Space = 0x20,
                         PageUp = 0x21, PageDown = 0x22, End = 0x23, Home = 0x24, Left = 0x25,
                         Up = 0x26, Right = 0x27, Down = 0x28, Insert = 0x2D, Delete = 0x2E;
// The main row's digits: Digit0 + n is the key that types n.
inline constexpr KeyCode Digit0 = 0x30;
// The letters, A + i, whatever the Shift state.
inline constexpr KeyCode A = 0x41;
// The keypad's digits: Numpad0 + n.
inline constexpr KeyCode Numpad0 = 0x60;
inline constexpr KeyCode F1 = 0x70, F12 = 0x7B;
}  // namespace keys

// A form's key handler sets `Key` to 0 when it has taken the key, so that the control with the
// focus does not see it.
using KeyEvent = std::function<void(Component& Sender, KeyCode& Key, ShiftState Shift)>;

}  // namespace forms
