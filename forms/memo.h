#pragma once

#include <string>
#include <vector>

#include "forms/control.h"
#include "forms/graphics.h"
#include "forms/keyboard.h"

namespace forms {

// What a read-only text box does with a key pressed in it.
enum class MemoKey : int {
  // Handled by the box: moving the caret, selecting and copying change no text.
  Keep = 0,
  // Not the box's: Tab moves the focus on, keys with Ctrl or Alt are the menus' and the
  // desktop's, and the function keys the window's (a browser's, on a page).
  PassOn = 1,
  // Ends in the box: anything else would type, or reach the form's keyboard navigation (Return,
  // Escape and Space press a command).
  Swallow = 2,
};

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

  // The rule every back end follows for the keys typed into the box (`key` 0 for a key that
  // has no code in forms/keyboard.h).
  static MemoKey KeyAction(KeyCode key, ShiftState shift);

 private:
  std::vector<std::string> lines_;
  Font font_;
};

}  // namespace forms
