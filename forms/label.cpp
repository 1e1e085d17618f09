/*
 * Keeps a label's caption, font and colours, resizes it to its shown caption when auto-sizing, and
 * paints either one line with an accelerator underline or word-wrapped lines. Setters return early
 * on an unchanged value, except SetAutoSize, and report the change before resizing.
 */
#include "forms/label.h"

#include "forms/form.h"
#include "forms/text.h"

namespace forms {

Label::Label(Form& owner) : Control(owner), font_(owner.FormFont), color_(owner.FormColor) {
  AdjustSize();
}

void Label::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Changed();
  AdjustSize();
}

void Label::SetFont(Font font) {
  if (font == font_) return;
  font_ = std::move(font);
  Changed();
  AdjustSize();
}

void Label::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  Changed();
}

void Label::SetAutoSize(bool v) {
  autoSize_ = v;
  AdjustSize();
}

void Label::SetWordWrap(bool v) {
  if (v == wordWrap_) return;
  wordWrap_ = v;
  Changed();
}

void Label::AdjustSize() {
  // A wrapped label keeps the width it was given, because its lines are broken to that width.
  if (!autoSize_ || wordWrap_) return;
  // Measures the shown text with the '&' markers removed, so "&File" is sized like "File".
  const TextSize size = CurrentTextMeasurer().Measure(ParseAccelerator(caption_).text, font_);
  SetBounds({Left(), Top(), size.width, size.height});
}

void Label::Paint(Canvas& canvas, const Rect& at) const {
  canvas.FillRect(at, color_);
  const AcceleratedText shown = ParseAccelerator(caption_);
  if (wordWrap_) {
    // Lines are stepped by the height of a sample string, because WrapText returns only the lines'
    // text.
    const int lineHeight = CurrentTextMeasurer().Measure("Ag", font_).height;
    int y = at.top;
    for (const std::string& line : WrapText(shown.text, font_, at.width)) {
      canvas.Text(at.left, y, line, font_);
      y += lineHeight;
    }
    return;
  }
  canvas.Text(at.left, at.top, shown.text, font_);
  if (shown.underlineOffset == std::string::npos) return;
  const TextMeasurer& measure = CurrentTextMeasurer();
  const std::string_view text = shown.text;
  // The underline runs from the width of the text before the marked character to the width through
  // its end, two pixels above the bottom of the line.
  const int x0 = at.left + measure.Measure(text.substr(0, shown.underlineOffset), font_).width;
  const int x1 =
      at.left +
      measure.Measure(text.substr(0, shown.underlineOffset + shown.underlineLength), font_).width;
  const int y = at.top + measure.Measure(text, font_).height - 2;
  canvas.Line(x0, y, x1 - 1, y, font_.color);
}

}  // namespace forms
