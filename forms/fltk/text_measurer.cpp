#include "forms/fltk/text_measurer.h"

#include "forms/fltk/fonts.h"
#include "forms/text.h"

#include <FL/fl_draw.H>

#include <cmath>
#include <memory>

namespace forms::fltk {

namespace {

class FontMeasurer : public TextMeasurer {
 public:
  explicit FontMeasurer(double scale) : scale_(scale) {}

  TextSize Measure(std::string_view utf8, const Font& font) const override {
    // Nothing of an empty caption is drawn (the win label's, until the game is won): opening
    // its font, one more matched, loaded and sized, would only tell the height of a line that
    // is never shown.
    if (utf8.empty()) return {0, EstimatedLineHeight(font)};
    SelectFont(font, scale_);
    const double width = fl_width(utf8.data(), static_cast<int>(utf8.size()));
    return {Logical(width), Logical(fl_height())};
  }

 private:
  // Rounded up, so that a box sized to the text holds the text drawn at the scale.
  int Logical(double pixels) const { return static_cast<int>(std::ceil(pixels / scale_)); }

  double scale_;
};

}  // namespace

void InstallTextMeasurer(double scale) {
  forms::InstallTextMeasurer(std::make_unique<FontMeasurer>(scale));
}

}  // namespace forms::fltk
