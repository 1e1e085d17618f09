/*
 * A move is booked in two steps: a press records the disc's height against its peg in Lifted, and
 * a placement pushes the disc onto the target before CommitLift returns that height to the
 * source's stack top and pops the source's width record.
 */
#include "board/board_constants.h"
#include "board/form1.h"

namespace board {
bool StepMode = false;
bool SolutionShown = false;
}  // namespace board

std::int32_t TForm1::CentredLeft(const forms::Control& peg, const forms::Control& disc) const {
  return peg.Left() - disc.Width() / 2 + peg.Width() / 2;
}

std::int32_t TForm1::PegOfDisc(const forms::Control& disc) const {
  // A peg is recognised only by the disc being centred on it; any other position counts as peg 3.
  if (disc.Left() == CentredLeft(*Shape1, disc)) return 1;
  if (disc.Left() == CentredLeft(*Shape2, disc)) return 2;
  return 3;
}

void TForm1::LiftDisc(const forms::Control& disc) {
  Lifted(PegOfDisc(disc)) = disc.Height();
}

// The destination is booked before the source is released.
void TForm1::PlaceOnPeg(std::int32_t n, forms::Control& disc) {
  disc.SetLeft(CentredLeft(PegShape(n), disc));
  StackTop(n) -= disc.Height();
  disc.SetTop(StackTop(n));
  PegStack& peg = Peg(n);
  peg.count += 1;
  peg.widths[static_cast<std::size_t>(peg.count)] = disc.Width();
  CommitLift();
}

void TForm1::CommitLift() {
  StackTop1 += Lifted1;
  StackTop2 += Lifted2;
  StackTop3 += Lifted3;
  for (std::int32_t n = 1; n <= 3; ++n) {
    if (Lifted(n) != 0) Peg(n).count -= 1;
  }
  Lifted1 = 0;
  Lifted2 = 0;
  Lifted3 = 0;
}
