#include "forms/memo.h"

#include "forms/form.h"

namespace forms {

Memo::Memo(Form& owner) : Control(owner), font_(owner.FormFont) {}

void Memo::SetLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  Changed();
}

std::string Memo::Text() const {
  std::string text;
  for (const std::string& line : lines_) {
    if (&line != &lines_.front()) text += '\n';
    text += line;
  }
  return text;
}

void Memo::SetFont(Font font) {
  font_ = std::move(font);
  Changed();
}

}  // namespace forms
