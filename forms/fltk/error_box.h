#pragma once

#include <string>

namespace forms::fltk {

// A modal message box with a stop sign, the message and an OK button, at the display scale;
// returns once closed.
void ShowErrorBox(const std::string& message, const std::string& title, double scale);

}  // namespace forms::fltk
