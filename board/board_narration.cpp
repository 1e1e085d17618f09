// The board as a screen reader knows it: one named group with the three pegs, the counter named
// by its sentence, and what each command or move is said to have done.
#include "board/board_constants.h"
#include "board/form1.h"
#include "forms/text.h"
#include "resources/speech_texts.h"

std::int32_t TForm1::DiscNumberOfWidth(std::int32_t width) const {
  return DiscCount - (board::WidestDisc - width) / board::WidthStep;
}

std::int32_t TForm1::DiscNumber(const forms::Control& disc) const {
  return DiscNumberOfWidth(disc.Width());
}

board::BoardState TForm1::SpokenState() const {
  board::BoardState state;
  state.discCount = DiscCount;
  const std::array<const PegStack*, 3> pegs{&Peg1, &Peg2, &Peg3};
  const std::array<std::int32_t, 3> lifted{Lifted1, Lifted2, Lifted3};
  for (std::size_t p = 0; p < pegs.size(); ++p) {
    const PegStack& peg = *pegs[p];
    board::PegContents& contents = state.pegs[p];
    for (std::int32_t slot = 1; slot <= peg.count; ++slot) {
      contents.discs.push_back(DiscNumberOfWidth(peg.widths[static_cast<std::size_t>(slot)]));
    }
    // The disc in hand, pressed on this peg, whether it can leave it or not.
    const forms::Control* held = Pointer().Captured();
    if (lifted[p] != 0 && Dragging && held != nullptr) contents.lifted = DiscNumber(*held);
  }
  state.counterText = forms::ParseAccelerator(Label3->Caption()).text;
  state.counterValue = forms::ParseAccelerator(Label2->Caption()).text;
  return state;
}

board::Report TForm1::RefusalOf(const forms::Control& disc, std::int32_t over) {
  std::int32_t home = 3;
  for (std::int32_t n = 1; n <= 3; ++n) {
    if (CentredLeft(PegShape(n), disc) == HomeLeft) {
      home = n;
      break;
    }
  }
  board::Report report(board::Happening::Dropped, DiscNumber(disc), home);
  if (over == 0) return report;
  if (over == home) {
    report.what = board::Happening::PutBack;
  } else {
    const PegStack& target = Peg(over);
    report.what = board::Happening::Refused;
    report.to = over;
    report.other = DiscNumberOfWidth(target.widths[static_cast<std::size_t>(target.count)]);
  }
  return report;
}

void TForm1::SetUpAccessibleBoard() {
  forms::AccessibleGroup board;
  board.Name = speech::BoardName;
  board.RoleDescription = speech::BoardRole;
  board.Description = speech::BoardHelp;
  for (std::int32_t n = 1; n <= 3; ++n) {
    const forms::Shape& peg = PegShape(n);
    // The column a disc on this peg can take up: the widest disc's width, the peg's height.
    const forms::Rect column{peg.Left() + peg.Width() / 2 - board::WidestDisc / 2, peg.Top(),
                             board::WidestDisc, peg.Height()};
    board.Bounds = board.Bounds.United(column);
    board.Items.push_back({.Name = {},
                           .Bounds = column,
                           .DoDefault = [this, n] { PegKey(n); },
                           .ActionName = std::string(speech::PegAction)});
  }
  // Moved in: a braced list would copy it, handlers and all.
  AccessibleGroups.clear();
  AccessibleGroups.push_back(std::move(board));
  // The counter's number is named by the sentence it completes; its caption then says nothing
  // the number's name does not.
  Label3->SetAccessibleHidden(true);
  Memo1->SetAccessibleName(std::string(speech::RulesName));
  // Names only: nobody asked to hear the board at start-up.
  const Hush hush(*this);
  Report(board::Report(board::Happening::ReadBoard));
}

void TForm1::Report(board::Report report) {
  const board::BoardState state = SpokenState();
  if (!AccessibleGroups.empty()) {
    std::vector<forms::AccessibleItem>& pegs = AccessibleGroups.front().Items;
    for (std::size_t p = 0; p < pegs.size() && p < state.pegs.size(); ++p) {
      pegs[p].Name = board::PegName(static_cast<std::int32_t>(p + 1), state.pegs[p]);
    }
  }
  Label2->SetAccessibleName(board::CounterName(state));
  AccessibleChanged();
  if (HushDepth > 0) return;
  Announce(board::Sentence(report, state));
}

void TForm1::ReportWin() {
  board::Report won(board::Happening::Won);
  won.text = forms::ParseAccelerator(Label1->Caption()).text;
  Report(won);
}
