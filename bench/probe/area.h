#pragma once

#include <chrono>

#include "tests/support/x11/image.h"

namespace probe {

using Clock = std::chrono::steady_clock;

// A rectangle of screen or window pixels, and a pixel's colour, as the X11 harness reads them.
using Area = x11::Box;
using x11::Rgb;

}  // namespace probe
