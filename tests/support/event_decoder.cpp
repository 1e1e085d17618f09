#include "tests/support/event_decoder.h"

#include <array>
#include <iterator>

#include "board/board_constants.h"
#include "resources/main_window_layout.h"
#include "tests/support/board_inspector.h"

namespace {

// How far outside the content the pointer may wander: a window bigger than its content, or a
// drag that leaves the window.
constexpr int Margin = 40;

const char* ButtonName(forms::MouseButton b) {
  switch (b) {
    case forms::MouseButton::Left:
      return "forms::MouseButton::Left";
    case forms::MouseButton::Right:
      return "forms::MouseButton::Right";
    case forms::MouseButton::Middle:
      return "forms::MouseButton::Middle";
  }
  return "?";
}

forms::ShiftState HeldBit(forms::MouseButton b) {
  switch (b) {
    case forms::MouseButton::Left:
      return forms::shift::Left;
    case forms::MouseButton::Right:
      return forms::shift::Right;
    case forms::MouseButton::Middle:
      return forms::shift::Middle;
  }
  return 0;
}

std::size_t Index(forms::MouseButton b) {
  return static_cast<std::size_t>(b);
}

forms::Button* Command(TForm1& form, int n) {
  const std::array<forms::Button*, 5> buttons{form.Button1, form.Button2, form.Button3,
                                              form.Button4, form.Button5};
  return buttons.at(static_cast<std::size_t>(n - 1));
}

const forms::Shape& PegShape(const TForm1& form, int n) {
  return n == 1 ? *form.Shape1 : n == 2 ? *form.Shape2 : *form.Shape3;
}

std::string Arguments(const GameEvent& e) {
  return std::to_string(e.shift) + ", " + std::to_string(e.x) + ", " + std::to_string(e.y);
}

}  // namespace

std::string Describe(const GameEvent& e) {
  switch (e.kind) {
    case GameEventKind::Press:
      return "pointer.Press(" + std::string(ButtonName(e.button)) + ", " + Arguments(e) + ");";
    case GameEventKind::Move:
      return "pointer.Move(" + Arguments(e) + ");";
    case GameEventKind::Release:
      return "pointer.Release(" + std::string(ButtonName(e.button)) + ", " + Arguments(e) + ");";
    case GameEventKind::Click:
      return "form.Button" + std::to_string(e.command) + "->Click();";
    case GameEventKind::MemoPress:
      return "form.Memo1->OnMouseDown(*form.Memo1, " + std::string(ButtonName(e.button)) + ", " +
             Arguments(e) + ");";
    case GameEventKind::About:
      return "form.About1->Click();";
    case GameEventKind::LoseCapture:
      return "pointer.CancelCapture();";
    case GameEventKind::HideAndShow:
      return "form.Hide(); form.Show();";
    case GameEventKind::Key:
      return "form.KeyDown(" + std::to_string(e.key) + ", " + std::to_string(e.shift) +
             "); form.KeyUp(" + std::to_string(e.key) + ");";
  }
  return "?";
}

void ApplyEvent(TForm1& form, const GameEvent& e) {
  forms::PointerRouter& pointer = form.Pointer();
  switch (e.kind) {
    case GameEventKind::Press:
      pointer.Press(e.button, e.shift, e.x, e.y);
      break;
    case GameEventKind::Move:
      pointer.Move(e.shift, e.x, e.y);
      break;
    case GameEventKind::Release:
      pointer.Release(e.button, e.shift, e.x, e.y);
      break;
    case GameEventKind::Click:
      Command(form, e.command)->Click();
      break;
    case GameEventKind::MemoPress:
      // The rules box is a toolkit widget: its presses never pass through the router.
      if (form.Memo1->OnMouseDown)
        form.Memo1->OnMouseDown(*form.Memo1, e.button, e.shift, e.x, e.y);
      break;
    case GameEventKind::About:
      form.About1->Click();
      break;
    case GameEventKind::LoseCapture:
      pointer.CancelCapture();
      break;
    case GameEventKind::HideAndShow:
      form.Hide();
      form.Show();
      break;
    case GameEventKind::Key:
      // Tapped: a press alone would make the next press of the same key a repeat.
      form.KeyDown(e.key, e.shift);
      form.KeyUp(e.key);
      break;
  }
}

std::uint8_t RandomBytes::Next() {
  if (left_ == 0) {
    word_ = engine_();
    left_ = 8;
  }
  const auto byte = static_cast<std::uint8_t>(word_ & 0xFF);
  word_ >>= 8;
  --left_;
  return byte;
}

EventDecoder::EventDecoder(TForm1& form, ByteSource& bytes) : form_(form), bytes_(bytes) {
  const forms::Rect content = form.ContentExtent();
  area_ = {-Margin, -Margin, content.Right() + 2 * Margin, content.Bottom() + 2 * Margin};
}

int EventDecoder::Pick(int n) {
  if (n <= 256) return bytes_.Next() % n;
  // Two statements: the order of the two reads must not be left to the compiler.
  const int high = bytes_.Next();
  const int low = bytes_.Next();
  return (high << 8 | low) % n;
}

int EventDecoder::Between(int lo, int hi) {
  return lo + Pick(hi - lo + 1);
}

GameEvent EventDecoder::Next() {
  ObserveCapture();
  // Out of 256: mostly the pointer, as in play. Commands come about once in twenty events,
  // rarely enough that games get played between rebuilds, often enough that every disc count,
  // both replays and the hidden spot come up many times in a run.
  // Keys come about once in ten events, so a game mixes key moves into the drags.
  const int roll = Pick(256);
  GameEvent e;
  if (roll < 42) {
    e = Press();
  } else if (roll < 152) {
    e = Move();
  } else if (roll < 206) {
    // Most players move a disc before letting it go.
    e = captured_ != nullptr && movesSinceCapture_ == 0 && !OneIn(4) ? Move() : Release();
  } else if (roll < 217) {
    e = Click();
  } else if (roll < 223) {
    e = MemoPress();
  } else if (roll < 225) {
    e.kind = OneIn(4) ? GameEventKind::About : GameEventKind::HideAndShow;
  } else if (roll < 230) {
    e.kind = GameEventKind::LoseCapture;
  } else {
    e = Key();
  }
  switch (e.kind) {
    case GameEventKind::Press:
    case GameEventKind::Move:
    case GameEventKind::Release:
      pointerX_ = e.x;
      pointerY_ = e.y;
      break;
    default:
      break;
  }
  return e;
}

void EventDecoder::ObserveCapture() {
  const forms::Control* now = form_.Pointer().Captured();
  const bool newCapture = now != nullptr && now != captured_ && pressPending_;
  captured_ = now;
  pressPending_ = false;
  if (!newCapture) return;
  // The disc has not moved since the press, so the offset is where the press hit it.
  grabX_ = pressX_ - now->ClientBounds().left;
  grabY_ = pressY_ - now->ClientBounds().top;
  captureButton_ = pressButton_;
  // Most moves of this drag head for one place, so that many drags end where they aimed.
  plannedCentre_ = AimedCentre();
  plannedTop_ = AimedTop();
  movesSinceCapture_ = 0;
}

forms::MouseButton EventDecoder::AnyButton() {
  const int roll = Pick(8);
  return roll < 5   ? forms::MouseButton::Left
         : roll < 7 ? forms::MouseButton::Right
                    : forms::MouseButton::Middle;
}

forms::ShiftState EventDecoder::Shift() {
  forms::ShiftState s = 0;
  if (OneIn(4)) s = static_cast<forms::ShiftState>(Pick(8));  // Shift, Alt, Ctrl
  for (forms::MouseButton b :
       {forms::MouseButton::Left, forms::MouseButton::Right, forms::MouseButton::Middle}) {
    if (held_[Index(b)]) s |= HeldBit(b);
  }
  return s;
}

void EventDecoder::AnywhereIn(GameEvent& e) {
  e.x = Between(area_.left, area_.Right() - 1);
  e.y = Between(area_.top, area_.Bottom() - 1);
}

void EventDecoder::OnDisc(GameEvent& e, const forms::Control& disc, bool justOutside) {
  const forms::Rect r = disc.ClientBounds();
  if (!justOutside) {
    // Corners and edges are inside too; the router's hit test must agree.
    const int xs[] = {r.left, r.Right() - 1, Between(r.left, r.Right() - 1)};
    const int ys[] = {r.top, r.Bottom() - 1, Between(r.top, r.Bottom() - 1)};
    e.x = xs[Pick(3)];
    e.y = ys[Pick(3)];
    return;
  }
  switch (Pick(4)) {
    case 0:
      e.x = r.left - 1;
      e.y = Between(r.top, r.Bottom() - 1);
      break;
    case 1:
      e.x = r.Right();
      e.y = Between(r.top, r.Bottom() - 1);
      break;
    case 2:
      e.x = Between(r.left, r.Right() - 1);
      e.y = r.top - 1;
      break;
    default:
      e.x = Between(r.left, r.Right() - 1);
      e.y = r.Bottom();
      break;
  }
}

const forms::Control* EventDecoder::TopDisc(int peg) const {
  BoardInspector board(form_);
  const PegStack& stack = board.Peg(peg);
  if (stack.count <= 0 || stack.count > 15) return nullptr;
  const int width = stack.widths[static_cast<std::size_t>(stack.count)];
  const int i = (board::WidestDisc - width) / board::WidthStep;
  // A broken board is the referee's to report; the decoder only must not trip over it.
  if (i < 0 || i >= board.DiscCount() || board.Disc(i).Width() != width) return nullptr;
  return &board.Disc(i);
}

const forms::Control* EventDecoder::AnyTopDisc() {
  const forms::Control* tops[3];
  int count = 0;
  for (int peg = 1; peg <= 3; ++peg) {
    if (const forms::Control* top = TopDisc(peg)) tops[count++] = top;
  }
  return count > 0 ? tops[Pick(count)] : nullptr;
}

const forms::Control* EventDecoder::AnyDisc() {
  BoardInspector board(form_);
  if (board.DiscCount() <= 0 || board.DiscCount() > 16) return nullptr;
  return &board.Disc(Pick(board.DiscCount()));
}

GameEvent EventDecoder::Press() {
  GameEvent e;
  e.kind = GameEventKind::Press;
  e.button = AnyButton();
  // Out of 16: a top disc 9, any disc (mostly covered ones) 2, just outside a disc 2, a peg 1,
  // anywhere 2.
  const int roll = Pick(16);
  const forms::Control* disc = roll < 9 ? AnyTopDisc() : roll < 13 ? AnyDisc() : nullptr;
  if (disc != nullptr && roll < 11) {
    OnDisc(e, *disc, false);
  } else if (disc != nullptr) {
    OnDisc(e, *disc, true);
  } else if (roll == 13) {
    const forms::Shape& peg = PegShape(form_, 1 + Pick(3));
    e.x = Between(peg.Left(), peg.Left() + peg.Width() - 1);
    e.y = Between(peg.Top(), peg.Top() + peg.Height() - 1);
  } else {
    AnywhereIn(e);
  }
  e.shift = Shift() | HeldBit(e.button);
  held_[Index(e.button)] = true;
  pressPending_ = true;
  pressButton_ = e.button;
  pressX_ = e.x;
  pressY_ = e.y;
  return e;
}

int EventDecoder::AimedCentre() {
  int n = 1 + Pick(3);
  if (captured_ != nullptr && !OneIn(3)) {
    // Mostly aim at a peg that takes the held disc (its top disc is wider, and it is not the
    // held disc itself), or few drops would be placed and the board would hardly change.
    BoardInspector board(form_);
    int takers[3];
    int count = 0;
    for (int peg = 1; peg <= 3; ++peg) {
      const PegStack& stack = board.Peg(peg);
      if (stack.count < 0 || stack.count > 15 || TopDisc(peg) == captured_) continue;
      if (stack.widths[static_cast<std::size_t>(stack.count)] > captured_->Width()) {
        takers[count++] = peg;
      }
    }
    if (count > 0) n = takers[Pick(count)];
  }
  const forms::Shape& peg = PegShape(form_, n);
  const int edge = peg.Left();
  switch (Pick(10)) {
    case 0:
      return edge - board::SnapRange;  // just outside, on the left
    case 1:
      return edge - board::SnapRange + 1;  // just inside
    case 2:
      return edge + board::SnapRange - 1;
    case 3:
      return edge + board::SnapRange;
    case 4:
    case 5:
      // Where a disc placed on the peg has its centre: centred discs may get stuck.
      return edge + peg.Width() / 2;
    case 9:
      return Between(area_.left, area_.Right() - 1);
    default:
      return Between(edge - board::SnapRange + 1, edge + board::SnapRange - 1);
  }
}

int EventDecoder::AimedTop() {
  BoardInspector board(form_);
  const int n = 1 + Pick(3);
  const forms::Shape& peg = PegShape(form_, n);
  const int count = board.Peg(n).count;
  const int line = peg.Top() + peg.Height() - form_.Shape4->Height() * count;
  switch (Pick(6)) {
    case 0:
      return line - form_.Shape4->Height();  // where the next disc would sit
    case 1:
      return line;
    case 2:
      return line + 1;  // one pixel below the top line: a centred disc stops there
    case 3:
      return Between(peg.Top() - 20, peg.Top() + 40);
    default:
      return Between(area_.top, area_.Bottom() - 1);
  }
}

GameEvent EventDecoder::Move() {
  GameEvent e;
  e.kind = GameEventKind::Move;
  if (captured_ != nullptr && !OneIn(8)) {
    const forms::Rect r = captured_->ClientBounds();
    switch (Pick(8)) {
      case 0:  // a small step from where the pointer is
        e.x = pointerX_ + Between(-3, 3);
        e.y = pointerY_ + Between(-3, 3);
        break;
      case 1:  // straight up or down: the disc stays centred on its peg
        e.x = pointerX_;
        e.y = pointerY_ + (OneIn(2) ? Between(-60, -1) : Between(1, 3));
        break;
      case 2:  // somewhere else the drag could end
        e.x = AimedCentre() - r.width / 2 + grabX_;
        e.y = OneIn(2) ? pointerY_ : AimedTop() + grabY_;
        break;
      default:
        e.x = plannedCentre_ - r.width / 2 + grabX_;
        e.y = plannedTop_ + grabY_;
        break;
    }
  } else if (const forms::Control* disc = OneIn(2) ? AnyDisc() : nullptr) {
    // Passing over a disc with no button held must not move it.
    OnDisc(e, *disc, false);
  } else {
    AnywhereIn(e);
  }
  e.shift = Shift();
  ++movesSinceCapture_;
  return e;
}

GameEvent EventDecoder::Release() {
  GameEvent e;
  e.kind = GameEventKind::Release;
  e.button = captured_ != nullptr && !OneIn(4) ? captureButton_ : AnyButton();
  if (OneIn(4)) {
    AnywhereIn(e);
  } else {
    e.x = pointerX_;
    e.y = pointerY_;
  }
  e.shift = Shift();
  held_[Index(e.button)] = false;
  return e;
}

GameEvent EventDecoder::Click() {
  GameEvent e;
  e.kind = GameEventKind::Click;
  // Stepping on to the end (and past it) takes many clicks in a row, so while steps are being
  // played the next click is often another one.
  if (board::StepMode && OneIn(2)) {
    e.command = 5;
    return e;
  }
  // Out of 16: reset 4, harder 4, easier 4, solution 1, step 3. Reset must be common, since the
  // full solution freezes the discs until it.
  const int roll = Pick(16);
  e.command = roll < 4 ? 1 : roll < 8 ? 2 : roll < 12 ? 3 : roll < 13 ? 4 : 5;
  return e;
}

GameEvent EventDecoder::MemoPress() {
  namespace ui = layout::main_window;
  constexpr auto spot = ui::HiddenSpot;
  GameEvent e;
  e.kind = GameEventKind::MemoPress;
  e.button = AnyButton();
  e.shift = Shift() | HeldBit(e.button);
  switch (Pick(4)) {
    case 0:
    case 1:
      e.x = Between(spot.left + 1, spot.right - 1);
      e.y = Between(spot.top + 1, spot.bottom - 1);
      break;
    case 2: {
      // On a bound or one pixel either side of it.
      const int xs[] = {spot.left - 1,  spot.left,  spot.left + 1,
                        spot.right - 1, spot.right, spot.right + 1};
      const int ys[] = {spot.top - 1,    spot.top,    spot.top + 1,
                        spot.bottom - 1, spot.bottom, spot.bottom + 1};
      e.x = OneIn(2) ? xs[Pick(6)] : Between(spot.left + 1, spot.right - 1);
      e.y = OneIn(2) ? ys[Pick(6)] : Between(spot.top + 1, spot.bottom - 1);
      break;
    }
    default:
      e.x = Between(0, ui::Memo1.bounds.width - 1);
      e.y = Between(0, ui::Memo1.bounds.height - 1);
      break;
  }
  return e;
}

GameEvent EventDecoder::Key() {
  namespace keys = forms::keys;
  GameEvent e;
  e.kind = GameEventKind::Key;
  // Out of 32: a peg key 24 (a third of them on the keypad), Escape 4, F1 1, a key the game
  // leaves to the focused control 3.
  const int roll = Pick(32);
  if (roll < 24) {
    int peg = 1 + Pick(3);
    if (form_.Pointer().HeldByKeys() && !OneIn(3)) {
      // Mostly put the held disc where it is taken, or few key moves would be placed.
      BoardInspector board(form_);
      const forms::Control* held = form_.Pointer().Captured();
      int takers[3];
      int count = 0;
      for (int n = 1; n <= 3; ++n) {
        const PegStack& stack = board.Peg(n);
        if (stack.count < 0 || stack.count > 15 || TopDisc(n) == held) continue;
        if (stack.widths[static_cast<std::size_t>(stack.count)] > held->Width())
          takers[count++] = n;
      }
      if (count > 0) peg = takers[Pick(count)];
    }
    e.key = (OneIn(3) ? keys::Numpad0 : keys::Digit0) + static_cast<forms::KeyCode>(peg);
  } else if (roll < 28) {
    e.key = keys::Escape;
  } else if (roll < 29) {
    e.key = keys::F1;
  } else {
    const forms::KeyCode others[] = {keys::Return, keys::Space,       keys::Tab,
                                     keys::Left,   keys::Down,        keys::Backspace,
                                     keys::Delete, keys::A + 16,      keys::Digit0 + 4,
                                     keys::Digit0, keys::Numpad0 + 9, keys::F1 + 1};
    e.key = others[Pick(static_cast<int>(std::size(others)))];
  }
  // Now and then with Shift, Ctrl or Alt held: only Shift leaves a peg key a peg key.
  if (OneIn(8)) e.shift = static_cast<forms::ShiftState>(Pick(8));
  return e;
}
