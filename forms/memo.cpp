/*
 * Holds a read-only box's lines and font, joins the lines into its text, and sorts keys into kept,
 * passed on or swallowed by one rule for every back end.
 */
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
    // Compares addresses, not contents, so a break goes before each line but the first, even when
    // lines repeat.
    if (&line != &lines_.front()) text += '\n';
    text += line;
  }
  return text;
}

MemoKey Memo::KeyAction(KeyCode key, ShiftState shift) {
  switch (key) {
    case keys::Left:
    case keys::Right:
    case keys::Up:
    case keys::Down:
    case keys::Home:
    case keys::End:
    case keys::PageUp:
    case keys::PageDown:
      return MemoKey::Keep;
    default:
      break;
  }
  constexpr KeyCode LetterC = keys::A + 2;
  const bool control = (shift & shift::Ctrl) != 0;
  // Ctrl+C, Ctrl+A and Ctrl+Insert are kept here, before the Ctrl test below would pass them on.
  if (control && (key == LetterC || key == keys::A || key == keys::Insert)) return MemoKey::Keep;
  if (key == keys::Tab || (shift & (shift::Ctrl | shift::Alt)) != 0 ||
      (key >= keys::F1 && key <= keys::F12)) {
    return MemoKey::PassOn;
  }
  return MemoKey::Swallow;
}

void Memo::SetFont(Font font) {
  font_ = std::move(font);
  Changed();
}

}  // namespace forms
