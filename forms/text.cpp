/*
 * Parses accelerator captions, measures text and wraps it, all over UTF-8 bytes. One process-wide
 * measurer serves every caller; it is an estimate until a back end installs another, and WrapText
 * measures each growing prefix of a line with it. Character boundaries come from lead bytes alone.
 */
#include "forms/text.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace forms {

namespace {

std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  // Any other byte, a stray continuation byte included, counts as one byte, so every scan
  // advances.
  return 1;
}

std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += Utf8Length(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}

// Without real fonts: an average glyph of a proportional sans serif.
class EstimatingMeasurer : public TextMeasurer {
 public:
  TextSize Measure(std::string_view utf8, const Font& font) const override {
    const double px = FontPixelSize(font);
    // Width is a fraction of the pixel size for each code point: 12 px, not bold, five characters
    // gives round(6.6 * 5) = 33.
    const double advance = px * (font.bold ? 0.6 : 0.55);
    return {static_cast<int>(std::lround(advance * static_cast<double>(CodePoints(utf8)))),
            EstimatedLineHeight(font)};
  }
};

std::unique_ptr<TextMeasurer>& Installed() {
  static std::unique_ptr<TextMeasurer> measurer = std::make_unique<EstimatingMeasurer>();
  return measurer;
}

}  // namespace

AcceleratedText ParseAccelerator(std::string_view caption) {
  AcceleratedText result;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // A trailing '&' has nothing to mark, so it is shown as it is.
    if (caption[i] != '&' || i + 1 >= caption.size()) {
      result.text += caption[i];
      continue;
    }
    ++i;  // the ampersand itself is not shown
    if (caption[i] == '&') {
      result.text += '&';
      continue;
    }
    // The marked character is a whole UTF-8 sequence, cut short if the caption ends in the middle
    // of one.
    const std::size_t length =
        std::min(Utf8Length(static_cast<unsigned char>(caption[i])), caption.size() - i);
    // Only the first marker is underlined; later ones are hidden but mark nothing.
    if (result.underlineOffset == std::string::npos) {
      result.underlineOffset = result.text.size();
      result.underlineLength = length;
    }
    result.text.append(caption.substr(i, length));
    i += length - 1;
  }
  return result;
}

const TextMeasurer& CurrentTextMeasurer() {
  return *Installed();
}

void InstallTextMeasurer(std::unique_ptr<TextMeasurer> measurer) {
  // A null measurer is ignored, so the current one is never null.
  if (measurer) Installed() = std::move(measurer);
}

int EstimatedLineHeight(const Font& font) {
  return static_cast<int>(std::ceil(FontPixelSize(font) * 1.2));
}

int FontPixelSize(const Font& font) {
  // A positive height includes the internal leading, about a fifth of the cell.
  return font.height < 0 ? -font.height : std::max(1, font.height * 5 / 6);
}

std::vector<std::string> WrapText(std::string_view utf8, const Font& font, int width) {
  std::vector<std::string> lines;
  const TextMeasurer& measure = CurrentTextMeasurer();
  std::size_t start = 0;
  while (start < utf8.size()) {
    std::size_t breakAt = std::string_view::npos;
    std::size_t end = start;
    while (end < utf8.size() && utf8[end] != '\n') {
      const std::size_t next = end + Utf8Length(static_cast<unsigned char>(utf8[end]));
      // A line always keeps its first character, even one wider than the width, so the loop
      // advances.
      if (measure.Measure(utf8.substr(start, next - start), font).width > width && end > start) {
        break;
      }
      if (utf8[end] == ' ') breakAt = end;
      end = next;
    }
    // When the line stopped inside a word, it is cut back to the last blank seen, and the word
    // moves to the next line.
    if (end < utf8.size() && utf8[end] != '\n' && utf8[end] != ' ' &&
        breakAt != std::string_view::npos) {
      end = breakAt;
    }
    lines.emplace_back(utf8.substr(start, end - start));
    start = end;
    // Skips the blanks after a break and at most one newline, so an empty line between two
    // newlines is kept.
    while (start < utf8.size() && (utf8[start] == ' ' || utf8[start] == '\n')) {
      const bool newline = utf8[start] == '\n';
      ++start;
      if (newline) break;
    }
  }
  return lines;
}

}  // namespace forms
