#include "forms/display_scale.h"

#include <algorithm>

namespace forms {

namespace {

constexpr double LogicalDpi = 96.0;
// No screen is that dense; a larger value is a typing error that would only make the window
// too big to use.
constexpr double LargestScale = 8.0;
constexpr double Step = 0.25;

bool Fits(const Rect& layout, const Rect& workArea, double scale) {
  return ScaledLength(layout.width, scale) <= workArea.width &&
         ScaledLength(layout.height, scale) <= workArea.height;
}

}  // namespace

double ScaleForDpi(double dpi) {
  if (!(dpi > LogicalDpi)) return 1.0;
  const double quarters = std::round(dpi / LogicalDpi * 4.0) / 4.0;
  return std::clamp(quarters, 1.0, LargestScale);
}

double ScaleForDpi(double dpi, const Rect& layout, const Rect& workArea) {
  double scale = ScaleForDpi(dpi);
  while (scale > 1.0 && !Fits(layout, workArea, scale)) scale -= Step;
  return std::max(scale, 1.0);
}

}  // namespace forms
