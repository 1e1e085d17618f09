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
    SelectFont(font, scale_);
    const double width = utf8.empty() ? 0.0 : fl_width(utf8.data(), static_cast<int>(utf8.size()));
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
