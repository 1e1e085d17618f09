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
  TextSize Measure(std::string_view utf8, const Font& font) const override {
    SelectFont(font);
    const double width = utf8.empty() ? 0.0 : fl_width(utf8.data(), static_cast<int>(utf8.size()));
    return {static_cast<int>(std::ceil(width)), fl_height()};
  }
};

}  // namespace

void InstallTextMeasurer() {
  forms::InstallTextMeasurer(std::make_unique<FontMeasurer>());
}

}  // namespace forms::fltk
