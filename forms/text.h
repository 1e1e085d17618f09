#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/graphics.h"

namespace forms {

// A caption as shown: '&' hides itself and marks the next character, "&&" is a literal '&'.
struct AcceleratedText {
  std::string text;
  // Byte offset and length in `text` of the marked character; npos when there is none.
  std::size_t underlineOffset = std::string::npos;
  std::size_t underlineLength = 0;
};
AcceleratedText ParseAccelerator(std::string_view caption);

struct TextSize {
  int width = 0;
  int height = 0;
};

// Measures text in logical pixels. The windowing back end installs one that asks the real
// fonts; without one, an estimate keeps headless layouts plausible.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Size of one line of text, height being the font's line height.
  virtual TextSize Measure(std::string_view utf8, const Font& font) const = 0;
};

const TextMeasurer& CurrentTextMeasurer();
void InstallTextMeasurer(std::unique_ptr<TextMeasurer> measurer);

// Splits text into lines no wider than `width`, breaking at blanks where it can.
std::vector<std::string> WrapText(std::string_view utf8, const Font& font, int width);

// Pixel size of a font height as layouts give it (negative: character height).
int FontPixelSize(const Font& font);
// A line of the font as high as a proportional sans serif's usually is, without the font.
int EstimatedLineHeight(const Font& font);

}  // namespace forms
