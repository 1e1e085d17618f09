#pragma once

#include <string>

namespace forms::fltk {

// A modal message box with a stop sign, the message and an OK button; returns once closed.
void ShowErrorBox(const std::string& message, const std::string& title);

}  // namespace forms::fltk
