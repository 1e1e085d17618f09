// Laying the board out anew: at start, on reset, and with one disc more or fewer.
#include "board/board_constants.h"
#include "board/form1.h"

// Stacks DiscCount discs on peg 1, the bottom one as wide as Shape4 and each next one WidthStep
// narrower. StackTop1 ends at the top disc's top edge, and the empty pegs' tops sit at their
// bottoms.
void TForm1::LayOutBoard() {
  forms::Shape& bottom = *Discs[0];
  bottom.SetWidth(Shape4->Width());
  bottom.SetLeft(CentredLeft(*Shape1, bottom));
  StackTop1 = Shape1->Top() + Shape1->Height() - bottom.Height();
  bottom.SetTop(StackTop1);
  for (std::size_t i = 1; i < static_cast<std::size_t>(DiscCount); ++i) {
    forms::Shape& disc = *Discs[i];
    disc.SetWidth(Discs[i - 1]->Width() - board::WidthStep);
    disc.SetLeft(CentredLeft(*Shape1, disc));
    // Each disc sits on the previous one's top edge.
    StackTop1 -= Discs[i - 1]->Height();
    disc.SetTop(StackTop1);
  }
  StackTop2 = Shape2->Top() + Shape2->Height();
  StackTop3 = Shape3->Top() + Shape3->Height();
  Lifted1 = 0;
  Lifted2 = 0;
  Lifted3 = 0;
  Peg1.count = DiscCount;
  // Slot 0 is wider than any disc, so the drop test accepts any disc on an empty peg.
  Peg1.widths[0] = board::NoDiscWidth;
  for (std::size_t i = 0; i < static_cast<std::size_t>(DiscCount); ++i) {
    Peg1.widths[i + 1] = Discs[i]->Width();
  }
  Peg2.count = 0;
  Peg2.widths[0] = board::NoDiscWidth;
  Peg3.count = 0;
  Peg3.widths[0] = board::NoDiscWidth;
  MoveCount = 0;
  ShowMoveCount();
}

void TForm1::BuildDiscs() {
  board::StepMode = false;
  // Each disc takes Shape4's handlers, so one set of drag handlers serves every disc and tells
  // them apart by Sender.
  for (std::size_t i = 0; i < static_cast<std::size_t>(DiscCount); ++i) {
    forms::Shape& disc = Create<forms::Shape>();
    Discs[i] = &disc;
    disc.OnMouseUp = Shape4->OnMouseUp;
    disc.OnMouseDown = Shape4->OnMouseDown;
    disc.OnMouseMove = Shape4->OnMouseMove;
    disc.SetPen(Shape4->GetPen());
    disc.SetBrush(Shape4->GetBrush());
    disc.SetVisible(true);
    disc.SetHeight(Shape4->Height());
  }
  LayOutBoard();
}

void TForm1::DestroyDiscs() {
  // Loops over the current DiscCount, so callers destroy the discs before they change the count.
  for (std::size_t i = 0; i < static_cast<std::size_t>(DiscCount); ++i) {
    if (Discs[i] == nullptr) continue;
    Destroy(*Discs[i]);
    Discs[i] = nullptr;
  }
}

void TForm1::Button1Click(forms::Component&) {
  board::StepMode = false;
  board::SolutionShown = false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(DiscCount); ++i) {
    // Heights are restored before LayOutBoard, which stacks the discs by height.
    Discs[i]->SetHeight(Shape4->Height());
  }
  LayOutBoard();
  Label1->SetCaption("");
  Report(board::Report(board::Happening::BoardSet));
}

void TForm1::Button2Click(forms::Component&) {
  // At the limit the board is left as it is, and only the refusal is spoken.
  if (DiscCount >= board::MaxDiscs) {
    Report(board::Report(board::Happening::MostDiscs));
    return;
  }
  DestroyDiscs();
  DiscCount += 1;
  BuildDiscs();
  Report(board::Report(board::Happening::BoardSet));
}

void TForm1::Button3Click(forms::Component&) {
  if (DiscCount <= board::MinDiscs) {
    Report(board::Report(board::Happening::FewestDiscs));
    return;
  }
  DestroyDiscs();
  DiscCount -= 1;
  BuildDiscs();
  Report(board::Report(board::Happening::BoardSet));
}
