// Playing without a mouse: the peg keys hold a disc and put it down through the pointer router,
// so the hand-move handlers judge a key move exactly as a drag and drop.
#include "board/board_constants.h"
#include "board/form1.h"

namespace {

// The peg a key names, 1 ... 3, on the main row or the keypad; 0 for any other key.
std::int32_t PegOfKey(forms::KeyCode key) {
  for (std::int32_t n = 1; n <= 3; ++n) {
    const auto offset = static_cast<forms::KeyCode>(n);
    if (key == forms::keys::Digit0 + offset || key == forms::keys::Numpad0 + offset) return n;
  }
  return 0;
}

}  // namespace

void TForm1::FormKeyDown(forms::Component&, forms::KeyCode& Key, forms::ShiftState Shift) {
  // Keys with Ctrl or Alt are the desktop's and the menus'.
  if ((Shift & (forms::shift::Ctrl | forms::shift::Alt)) != 0) return;
  if (const std::int32_t n = PegOfKey(Key); n != 0) {
    Key = 0;
    PegKey(n);
  } else if (Key == forms::keys::Escape && Pointer().HeldByKeys()) {
    Key = 0;
    // Let go over its own peg: home again, counted like any release.
    Pointer().ReleaseByKey();
  } else if (Key == board::ReadBoardKey) {
    Key = 0;
    Report(board::Report(board::Happening::ReadBoard));
  } else if (Key == forms::keys::F1) {
    Key = 0;
    ShowHelp();
  }
}

void TForm1::PegKey(std::int32_t n) {
  forms::PointerRouter& pointer = Pointer();
  if (pointer.HeldByKeys()) {
    // Carry the disc sideways until it is centred over peg n, and let it go there.
    const forms::Control& disc = *pointer.Captured();
    pointer.MoveByKey(CentredLeft(PegShape(n), disc) - disc.Left(), 0);
    pointer.ReleaseByKey();
    return;
  }
  // A disc held by the mouse keeps the board until it is let go.
  if (pointer.Captured() != nullptr || Peg(n).count == 0) return;
  // The top disc's middle, where a hand would press it.
  const forms::Shape& peg = PegShape(n);
  if (!pointer.PressByKey(peg.Left() + peg.Width() / 2, StackTop(n) + Shape4->Height() / 2)) return;
  // The rules ignored the press (a replay holds the board): nothing stays held.
  if (!Dragging) {
    pointer.ReleaseByKey();
    return;
  }
  // Raise it straight up by its own height, so the player sees which disc is held.
  const forms::Control& disc = *pointer.Captured();
  pointer.MoveByKey(0, -disc.Height());
}
