#include "forms/display_scale.h"

#include <algorithm>

namespace forms {

namespace {

constexpr double LogicalDpi = 96.0;
// No screen is that dense; a larger value is a typing error that would only make the window
// too big to use.
constexpr double LargestScale = 8.0;

}  // namespace

double ScaleForDpi(double dpi) {
  if (!(dpi > LogicalDpi)) return 1.0;
  const double quarters = std::round(dpi / LogicalDpi * 4.0) / 4.0;
  return std::clamp(quarters, 1.0, LargestScale);
}

}  // namespace forms
