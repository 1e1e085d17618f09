#pragma once

#include <string>
#include <vector>

#include "forms/control.h"
#include "forms/graphics.h"

namespace forms {

// A multi-line text box. The game only shows text in it, so it is always read-only; the
// player can still place the caret and select.
class Memo : public Control {
 public:
  explicit Memo(Form& owner);
  bool IsWindowed() const override { return true; }

  const std::vector<std::string>& Lines() const { return lines_; }
  void SetLines(std::vector<std::string> lines);
  // The lines joined with line breaks, as the box holds them.
  std::string Text() const;
  const Font& GetFont() const { return font_; }
  void SetFont(Font font);

  bool WordWrap = true;
  int TabOrder = 0;

 private:
  std::vector<std::string> lines_;
  Font font_;
};

}  // namespace forms
