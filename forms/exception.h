#pragma once

#include <stdexcept>
#include <string>

namespace forms {

// The family of errors the application object shows in its error box.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace forms
