#pragma once

#include <string>

#include "forms/control.h"
#include "forms/graphics.h"

namespace forms {

// Text on an opaque background. With AutoSize the label takes the size of its caption; with
// WordWrap it breaks its caption to its width instead.
class Label : public Control {
 public:
  explicit Label(Form& owner);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  const Font& GetFont() const { return font_; }
  void SetFont(Font font);
  Color GetColor() const { return color_; }
  void SetColor(Color c);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);

  void Paint(Canvas& canvas, const Rect& at) const override;

 private:
  void AdjustSize();

  std::string caption_;
  Font font_;
  Color color_;
  bool autoSize_ = true;
  bool wordWrap_ = false;
};

}  // namespace forms
