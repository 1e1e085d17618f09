#pragma once

#include "board/form1.h"
#include "forms/control.h"
#include "tests/support/board_inspector.h"

// Drives the game through its pointer router, the way the window feeds it.
class Player {
 public:
  explicit Player(TForm1& form) : form_(form), board_(form) {}

  // Presses `disc` one pixel inside its corner, moves the pointer by (dx, dy) and releases.
  void Drag(const forms::Control& disc, int dx, int dy) {
    const int x = disc.Left() + 1, y = disc.Top() + 1;
    auto& pointer = form_.Pointer();
    pointer.Press(forms::MouseButton::Left, 0, x, y);
    pointer.Move(forms::shift::Left, x + dx, y + dy);
    pointer.Release(forms::MouseButton::Left, 0, x + dx, y + dy);
  }

  forms::Shape& TopDisc(int peg) {
    const PegStack& stack = board_.Peg(peg);
    return board_.Disc((100 - stack.widths[static_cast<std::size_t>(stack.count)]) / 10);
  }

  forms::Shape& PegShape(int peg) {
    return peg == 1 ? *form_.Shape1 : peg == 2 ? *form_.Shape2 : *form_.Shape3;
  }

  // Drags the top disc of one peg so that it lands centred over another.
  void Move(int from, int to) {
    forms::Shape& disc = TopDisc(from);
    Drag(disc, board_.CentredLeft(PegShape(to), disc) - disc.Left(), -60);
  }

 private:
  TForm1& form_;
  BoardInspector board_;
};
