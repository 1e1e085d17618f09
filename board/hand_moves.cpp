// The player's own moves: press a disc, drag it, release it over a peg.
#include <string>

#include "board/board_constants.h"
#include "board/form1.h"

void TForm1::Shape4MouseDown(forms::Control& Sender, forms::MouseButton, forms::ShiftState, int X,
                             int Y) {
  if (board::StepMode || board::SolutionShown) {
    Report(board::Report(board::Happening::Locked));
    return;
  }
  Dragging = true;
  GrabX = X;
  GrabY = Y;
  auto* disc = dynamic_cast<forms::Shape*>(&Sender);
  if (disc == nullptr) return;
  HomeLeft = disc->Left();
  HomeTop = disc->Top();
  // Any disc may be pressed; a buried one is held back while moving and sent home on release.
  LiftDisc(*disc);
  const std::int32_t from = PegOfDisc(*disc);
  const PegStack& peg = Peg(from);
  const bool onTop = peg.widths[static_cast<std::size_t>(peg.count)] == disc->Width();
  Report(board::Report(onTop ? board::Happening::Taken : board::Happening::Buried,
                       DiscNumber(*disc), from));
}

void TForm1::Shape4MouseMove(forms::Control& Sender, forms::ShiftState, int X, int Y) {
  if (!Dragging) return;
  auto* disc = dynamic_cast<forms::Shape*>(&Sender);
  if (disc == nullptr) return;
  for (std::int32_t n = 1; n <= 3; ++n) {
    // Still centred on a peg but below its top line: another disc covers it.
    if (disc->Left() == CentredLeft(PegShape(n), *disc) && disc->Top() > StackTop(n)) return;
  }
  disc->SetLeft(disc->Left() + X - GrabX);
  disc->SetTop(disc->Top() + Y - GrabY);
}

void TForm1::Shape4MouseUp(forms::Control& Sender, forms::MouseButton, forms::ShiftState, int,
                           int) {
  if (board::StepMode || board::SolutionShown) return;
  Dragging = false;
  board::Report outcome;
  if (auto* disc = dynamic_cast<forms::Shape*>(&Sender)) {
    const std::int32_t centre = disc->Left() + disc->Width() / 2;
    std::int32_t target = 0;
    // Only for what is said of a refused drop: the peg whose zone the centre is in.
    std::int32_t over = 0;
    for (std::int32_t n = 1; n <= 3 && target == 0; ++n) {
      const std::int32_t edge = PegShape(n).Left();
      const bool inZone = edge - board::SnapRange < centre && centre < edge + board::SnapRange;
      const PegStack& peg = Peg(n);
      const bool wider = peg.widths[static_cast<std::size_t>(peg.count)] > disc->Width();
      if (inZone && Lifted(n) == 0 && wider) target = n;
      if (inZone && over == 0) over = n;
    }
    outcome = RefusalOf(*disc, over);
    if (target != 0) {
      PlaceOnPeg(target, *disc);
      outcome = board::Report(board::Happening::Placed, DiscNumber(*disc), 0, target);
    } else {
      disc->SetLeft(HomeLeft);
      disc->SetTop(HomeTop);
      Lifted1 = 0;
      Lifted2 = 0;
      Lifted3 = 0;
    }
  }
  MoveCount += 1;
  ShowMoveCount();
  Label1->SetCaption(Peg1.count == 0 && Peg2.count == 0 ? board::WinMessage : "");
  outcome.moves = MoveCount;
  if (outcome.disc != 0) Report(outcome);
  if (!Label1->Caption().empty()) ReportWin();
}
