#include "forms/win32/key_names.h"

namespace forms::win32 {

namespace {

// Bits 16 to 23 of a key message's lParam hold the scan code, bit 24 the extended-key flag.
std::size_t PhysicalKey(LPARAM lParam) {
  return static_cast<std::size_t>((lParam >> 16) & 0x1FF);
}

}  // namespace

std::optional<KeyStroke> KeyNames::Translate(UINT message, WPARAM wParam, LPARAM lParam) {
  const auto named = static_cast<KeyCode>(wParam);
  const std::size_t physical = PhysicalKey(lParam);
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Keys made up by a program may come without a scan code: those are taken as named.
      if (physical != 0) pressedAs_[physical] = named;
      return KeyStroke{named, true};
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      KeyCode key = named;
      if (physical != 0 && pressedAs_[physical] != 0) {
        key = pressedAs_[physical];
        pressedAs_[physical] = 0;
      }
      return KeyStroke{key, false};
    }
    default:
      return std::nullopt;
  }
}

}  // namespace forms::win32
