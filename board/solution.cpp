// The shortest solution: the hidden switch, the solver, and its full and step-by-step replays.
#include <string>

#include "board/board_constants.h"
#include "board/decimal.h"
#include "board/form1.h"
#include "resources/main_window_layout.h"

// Only a press strictly inside HiddenSpot counts; one on its edge does nothing. Each press flips
// both buttons, so a second press restores them.
void TForm1::Memo1MouseDown(forms::Control&, forms::MouseButton, forms::ShiftState, int X, int Y) {
  constexpr auto spot = layout::main_window::HiddenSpot;
  if (X <= spot.left || X >= spot.right || Y <= spot.top || Y >= spot.bottom) return;
  Button5->SetEnabled(!Button5->Enabled());
  Button4->SetEnabled(!Button4->Enabled());
}

void TForm1::RecordMoves(std::int32_t n, std::int32_t from, std::int32_t to) {
  if (n == 0) return;
  // Pegs are numbered 1 to 3, so the third peg is what the other two leave of 6: moving from 1 to
  // 3 gives spare 2.
  const std::int32_t spare = 6 - from - to;
  RecordMoves(n - 1, from, spare);
  // Moves are stored from index 1, so SolutionLength ends as both the count and the last index.
  // Three discs give 7 moves.
  SolutionLength += 1;
  Solution[static_cast<std::size_t>(SolutionLength)] = {from, to};
  RecordMoves(n - 1, spare, to);
}

void TForm1::ApplyRecordedMove(std::int32_t k) {
  const SolutionMove& move = Solution[static_cast<std::size_t>(k)];
  const PegStack& source = Peg(move.from);
  // widths[count] is the top disc's width. Discs is indexed from the widest disc, one slot for
  // each WidthStep narrower.
  const std::int32_t width = source.widths[static_cast<std::size_t>(source.count)];
  forms::Shape& disc =
      *Discs[static_cast<std::size_t>((board::WidestDisc - width) / board::WidthStep)];
  LiftDisc(disc);
  PlaceOnPeg(move.to, disc);
}

void TForm1::PlaySolution(bool showReplay) {
  Button1Click(*this);
  board::SolutionShown = true;
  SolutionLength = 0;
  StepIndex = 0;
  // StepIndex is reset first, so stepping after a replay starts again at move 1.
  RecordMoves(DiscCount, 1, 3);
  for (std::int32_t k = 1; k <= SolutionLength; ++k) {
    Label2->SetCaption(board::Decimal(k) + "*");
    if (showReplay) Repaint();
    ApplyRecordedMove(k);
  }
}

void TForm1::Button4Click(forms::Component&) {
  // Said once before and once after, never move by move: 255 sentences would bury the reader.
  board::Report started(board::Happening::SolutionStarted);
  // This is the expected count, 2^DiscCount − 1. ended.total below reports the count actually
  // recorded.
  started.total = (1 << DiscCount) - 1;
  Report(started);
  {
    // The braces end the Hush before the closing report is made.
    const Hush hush(*this);
    PlaySolution(true);
  }
  board::Report ended(board::Happening::SolutionEnded);
  ended.total = SolutionLength;
  Report(ended);
}

void TForm1::Button5Click(forms::Component& Sender) {
  // The first step records the whole solution without repaints, then runs Button1Click again
  // before stepping begins.
  if (!board::StepMode) {
    const Hush hush(*this);
    PlaySolution(false);
    Button1Click(Sender);
    board::StepMode = true;
  }
  StepIndex += 1;
  // Past the last move, each further click only reports StepsOver, and StepIndex keeps growing.
  if (StepIndex > SolutionLength) {
    board::Report over(board::Happening::StepsOver);
    over.total = SolutionLength;
    Report(over);
    return;
  }
  Label2->SetCaption(board::Decimal(StepIndex) + "*");
  const SolutionMove& move = Solution[static_cast<std::size_t>(StepIndex)];
  const PegStack& source = Peg(move.from);
  // The width is read before the move is applied, while the disc is still on top of its source
  // peg.
  const std::int32_t width = source.widths[static_cast<std::size_t>(source.count)];
  ApplyRecordedMove(StepIndex);
  board::Report step(board::Happening::Stepped, DiscNumberOfWidth(width), move.from, move.to);
  step.moves = StepIndex;
  step.total = SolutionLength;
  Report(step);
}
