#pragma once

#include "forms/control.h"

#include <optional>

namespace forms::fltk {

// The forms button for an FLTK button number; none for the wheel and extra buttons.
std::optional<MouseButton> ButtonOf(int flButton);

// Modifier keys and held buttons of the event being handled.
ShiftState CurrentShift();

}  // namespace forms::fltk
