#pragma once

#include <optional>
#include <string>

#include "tests/window/harness/x11_harness.h"

namespace wintest {

// Finds the game's client origin on the screen from what is drawn there: the top-left corner of
// the left peg's outline, which sits at a known client position. No test then needs to know how
// tall the menu bar is or whether a frame surrounds the window. On a display scaled `scale`
// times, each client pixel of the outline is a block of that many screen pixels a side.
std::optional<Point> FindClientOrigin(const Image& screen, const Box& window, int scale = 1,
                                      std::string* whyNot = nullptr);

// Finds the About dialog's client origin the same way, from its panel's bevel (a lowered cut
// around a raised one, at a known client position and size): the dialog's window may or may
// not hold a frame and a title bar of its own (Wine draws them inside the window when no
// window manager does).
std::optional<Point> FindDialogClientOrigin(const Image& screen, const Box& window, int scale = 1,
                                            std::string* whyNot = nullptr);

}  // namespace wintest
