#pragma once

#include <functional>
#include <string>

namespace forms::fltk::a11y {

// Asks the session bus whether assistive technologies are wanted (the accessibility bus's
// status: IsEnabled or ScreenReaderEnabled) and keeps listening, so that a screen reader started
// later is noticed; `enable` runs once, the first time the answer is yes, with the accessibility
// bus's address. Without a session bus nothing is asked. The bus is watched from FLTK's loop; it
// may go away at any time.
void WatchAccessibilityStatus(std::function<void(const std::string& address)> enable);

}  // namespace forms::fltk::a11y
