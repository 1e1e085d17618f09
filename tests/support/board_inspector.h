#pragma once

#include <string>

#include "board/form1.h"

// Reads the main window's private board state for tests, and says which board invariant, if
// any, fails.
class BoardInspector {
 public:
  explicit BoardInspector(TForm1& form) : form_(form) {}

  int DiscCount() const { return form_.DiscCount; }
  int MoveCount() const { return form_.MoveCount; }
  int StepIndex() const { return form_.StepIndex; }
  int SolutionLength() const { return form_.SolutionLength; }
  bool Dragging() const { return form_.Dragging; }
  int StackTop(int n) const { return form_.StackTop(n); }
  int Lifted(int n) const { return form_.Lifted(n); }
  const PegStack& Peg(int n) const { return form_.Peg(n); }
  forms::Shape& Disc(int i) const { return *form_.Discs[static_cast<std::size_t>(i)]; }
  SolutionMove RecordedMove(int k) const { return form_.Solution[static_cast<std::size_t>(k)]; }
  int CentredLeft(const forms::Control& peg, const forms::Control& disc) const {
    return form_.CentredLeft(peg, disc);
  }
  int PegOfDisc(const forms::Control& disc) const { return form_.PegOfDisc(disc); }
  void RecordSolution() {
    form_.SolutionLength = 0;
    form_.RecordMoves(form_.DiscCount, 1, 3);
  }

  // Empty when every invariant of a board at rest holds; otherwise the first one that fails.
  std::string BrokenInvariant() const;

 private:
  TForm1& form_;
};
