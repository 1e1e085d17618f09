/*
 * The referee keeps its own model of the game, built from the board as the player sees it: `pegs_`
 * holds disc indices bottom up, and other fields hold the capture and drag, the labels and the
 * solution modes. `Follow` sends each event to `Press`, `Move`, `Release`, `Key` or `Click`, which
 * change the model the way the window should change. `Disagreement` compares that model with the
 * window through `BoardInspector` and reports the first difference; when no disc is held it also
 * checks the board's at-rest rules. `RefereedGame` gives each event to a `HeadlessGame` first and
 * to the referee second, and also checks modal dialogs and spoken move counts. `Replay` and
 * `Shrink` rebuild fresh refereed games to find the first failing event and to cut a failing
 * sequence down.
 */
#include "tests/property/game_referee.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "board/board_constants.h"
#include "resources/main_window_layout.h"
#include "tests/support/board_inspector.h"

namespace {

// The board as the player sees it, written down here rather than read from the game so that
// a wrong value in the game shows up as a disagreement.
constexpr std::array<int, 3> PegLeft{40, 200, 360};
constexpr int HalfPeg = 12;  // 25 / 2, truncated
// A disc in slot s (0 at the bottom) has its top at BaseLine - 17 * (s + 1), so a bottom disc's
// top is at 184.
constexpr int BaseLine = 201;
constexpr int DiscHeight = 17;
// Both ends are inclusive: `Drop` tests a disc's horizontal centre against them, so a centre of 79
// is over peg 0 and a centre of 80 is over no peg.
constexpr std::array<std::pair<int, int>, 3> DropZone{{{1, 79}, {161, 239}, {321, 399}}};
constexpr int MinDiscs = 2;
constexpr int MaxDiscs = 8;
const std::string WinMessage = "GAGNE!!!!!&####";

// Disc 0 is the widest at 100 and each later index is 10 narrower, so disc 7 is 30 wide; a larger
// index means a narrower disc.
int Width(int disc) {
  return 100 - 10 * disc;
}

// For example, disc 2 on peg 1 has its left edge at 200 + 12 - 40 = 172.
int CentredLeft(int peg, int disc) {
  return PegLeft[static_cast<std::size_t>(peg)] + HalfPeg - Width(disc) / 2;
}

// The shortest solution for n discs from peg 0 to peg 2, as (from, to) pairs.
const std::vector<std::pair<int, int>>& Solution(int n) {
  // An empty entry means the moves are not yet computed; `at` throws for a count above MaxDiscs.
  static std::array<std::vector<std::pair<int, int>>, MaxDiscs + 1> cache;
  auto& moves = cache.at(static_cast<std::size_t>(n));
  if (moves.empty()) {
    // The usual recursion moves k - 1 discs to the spare peg, moves disc k, then moves the k - 1
    // discs back on top. Since the pegs are 0, 1 and 2, the spare peg is 3 - from - to. For two
    // discs this gives (0,1), (0,2), (1,2).
    const auto solve = [&moves](auto& self, int k, int from, int to) -> void {
      if (k == 0) return;
      self(self, k - 1, from, 3 - from - to);
      moves.emplace_back(from, to);
      self(self, k - 1, 3 - from - to, to);
    };
    solve(solve, n, 0, 2);
  }
  return moves;
}

std::string Where(int disc) {
  return "disc " + std::to_string(disc) + " (" + std::to_string(Width(disc)) + " wide)";
}

}  // namespace

GameReferee::GameReferee() {
  LayOut();
}

// Linear search over the stacks; returns -1 when the disc is on no peg.
int GameReferee::PegOf(int disc) const {
  for (std::size_t p = 0; p < pegs_.size(); ++p) {
    if (std::find(pegs_[p].begin(), pegs_[p].end(), disc) != pegs_[p].end()) {
      return static_cast<int>(p);
    }
  }
  return -1;
}

// The top edge of the peg's stack. An empty peg gives 201; three discs give 150.
int GameReferee::StackLine(int peg) const {
  return BaseLine - DiscHeight * static_cast<int>(pegs_[static_cast<std::size_t>(peg)].size());
}

GameReferee::Places GameReferee::WhereDiscsAre() const {
  // The array has eight slots; slots past `discCount_` stay at {0, 0} and are never read.
  Places places{};
  for (std::size_t peg = 0; peg < pegs_.size(); ++peg) {
    const auto& stack = pegs_[peg];
    for (std::size_t slot = 0; slot < stack.size(); ++slot) {
      const int disc = stack[slot];
      places[static_cast<std::size_t>(disc)] = {CentredLeft(static_cast<int>(peg), disc),
                                                BaseLine - DiscHeight * static_cast<int>(slot + 1)};
    }
  }
  // A disc captured by a frozen press has `dragging_` false, so it stays in its slot.
  if (held_ && dragging_) places[static_cast<std::size_t>(heldDisc_)] = dragPlace_;
  return places;
}

int GameReferee::DiscAt(int x, int y) const {
  const Places places = WhereDiscsAre();
  // Later discs were created later and lie above earlier ones.
  for (int d = discCount_ - 1; d >= 0; --d) {
    const Place p = places[static_cast<std::size_t>(d)];
    // The box is half-open: x runs from left to left + width - 1, and y from top to top + 16.
    if (x >= p.left && x < p.left + Width(d) && y >= p.top && y < p.top + DiscHeight) return d;
  }
  return -1;
}

void GameReferee::LayOut() {
  // Disc 0 is pushed first, so the widest disc ends at the bottom of peg 0. The win label and the
  // solution modes are left as they were.
  for (auto& stack : pegs_) stack.clear();
  for (int d = 0; d < discCount_; ++d) pegs_[0].push_back(d);
  moveCount_ = 0;
  label2_ = "0";
}

void GameReferee::Reset() {
  stepMode_ = false;
  solutionShown_ = false;
  LayOut();
  label1_.clear();
}

// k counts from 1. Whatever is on top of `from` is moved, so the board must already hold the
// result of moves 1 to k - 1.
void GameReferee::PlayRecordedMove(int k) {
  const auto [from, to] = Solution(discCount_).at(static_cast<std::size_t>(k - 1));
  auto& source = pegs_[static_cast<std::size_t>(from)];
  pegs_[static_cast<std::size_t>(to)].push_back(source.back());
  source.pop_back();
}

void GameReferee::Follow(const GameEvent& e) {
  switch (e.kind) {
    case GameEventKind::Press:
      Press(e);
      // The pointer is recorded after the handler runs, so `Release` can compare against the last
      // position seen before this event.
      pointerX_ = e.x;
      pointerY_ = e.y;
      break;
    case GameEventKind::Move:
      // While the keys hold a disc the mouse moves nothing.
      if (!keyHeld_) Move(e);
      pointerX_ = e.x;
      pointerY_ = e.y;
      break;
    case GameEventKind::Release:
      // The holder is shown the pointer where it was let go, should the last motion be lost.
      if (!keyHeld_) {
        if (held_ && e.button == heldButton_ && (e.x != pointerX_ || e.y != pointerY_)) Move(e);
        // `Release` itself ignores a button other than the one holding the capture.
        Release(e.button, false);
      }
      pointerX_ = e.x;
      pointerY_ = e.y;
      break;
    case GameEventKind::Click:
      Click(e.command);
      break;
    case GameEventKind::MemoPress: {
      constexpr auto spot = layout::main_window::HiddenSpot;
      // The bounds are strict, so a press on the spot's edge does nothing. Each press inside flips
      // the buttons, and a second press undoes the first.
      if (e.x > spot.left && e.x < spot.right && e.y > spot.top && e.y < spot.bottom) {
        solutionButtons_ = !solutionButtons_;
        ++reached_.spotToggles;
      }
      break;
    }
    case GameEventKind::About:
      if (held_) Release(heldButton_, true);
      ++reached_.aboutShown;
      break;
    case GameEventKind::LoseCapture:
    case GameEventKind::HideAndShow:
      if (held_) Release(heldButton_, true);
      break;
    case GameEventKind::Key:
      Key(e);
      break;
  }
}

void GameReferee::Press(const GameEvent& e) {
  // One capture at a time: a second button's press reaches nobody.
  if (held_) {
    if (keyHeld_) ++reached_.pressesDuringKeyHolds;
    return;
  }
  const int disc = DiscAt(e.x, e.y);
  if (disc < 0) return;
  held_ = true;
  heldButton_ = e.button;
  heldDisc_ = disc;
  // During a replay the press still takes the capture, but no drag starts, so its release drops
  // nothing.
  if (Frozen()) {
    ++reached_.frozenPresses;
    return;
  }
  dragPlace_ = WhereDiscsAre()[static_cast<std::size_t>(disc)];
  dragging_ = true;
  sourcePeg_ = PegOf(disc);
  // The grab offset keeps the pressed point fixed on the disc while the pointer moves.
  grabX_ = e.x - dragPlace_.left;
  grabY_ = e.y - dragPlace_.top;
  // A covered disc still starts a drag. Its top lies below `StackLine`, so `Move` never lets it
  // follow.
  if (pegs_[static_cast<std::size_t>(sourcePeg_)].back() != disc) ++reached_.buriedPresses;
}

void GameReferee::Move(const GameEvent& e) {
  if (!held_ || !dragging_) return;
  // A disc centred on a peg and below that peg's top line is covered, or has been pushed
  // into a stack: it stops following the pointer.
  for (int peg = 0; peg < 3; ++peg) {
    // A top disc sits exactly on the stack line and can move. With three discs the line is at 150:
    // the top disc's top is 150 and moves, while the disc below it at 167 is stuck.
    if (dragPlace_.left == CentredLeft(peg, heldDisc_) && dragPlace_.top > StackLine(peg)) {
      ++reached_.stuckMoves;
      return;
    }
  }
  dragPlace_ = {e.x - grabX_, e.y - grabY_};
}

void GameReferee::Release(forms::MouseButton button, bool byCommand) {
  // `keyHeld_` is cleared even when the capture came from a frozen press. Only a real drag ends in
  // `Drop`.
  if (!held_ || button != heldButton_) return;
  held_ = false;
  keyHeld_ = false;
  if (!dragging_) return;
  dragging_ = false;
  if (byCommand) ++reached_.releasesByCommand;
  Drop();
}

void GameReferee::KeyMoveBy(int dx, int dy) {
  // The keys' pointer moves even when the disc is held back, just as the mouse pointer does.
  keyX_ += dx;
  keyY_ += dy;
  for (int peg = 0; peg < 3; ++peg) {
    if (dragPlace_.left == CentredLeft(peg, heldDisc_) && dragPlace_.top > StackLine(peg)) {
      ++reached_.stuckMoves;
      return;
    }
  }
  dragPlace_ = {keyX_ - grabX_, keyY_ - grabY_};
}

void GameReferee::Key(const GameEvent& e) {
  namespace keys = forms::keys;
  // Keys with Ctrl or Alt are left to the desktop and the menus.
  if ((e.shift & (forms::shift::Ctrl | forms::shift::Alt)) != 0) return;
  int peg = -1;
  // Keys 1 to 3, on the digit row or the numpad, select pegs 0 to 2; any other key leaves `peg` at
  // -1.
  for (int n = 1; n <= 3; ++n) {
    const auto offset = static_cast<forms::KeyCode>(n);
    if (e.key == keys::Digit0 + offset || e.key == keys::Numpad0 + offset) peg = n - 1;
  }
  if (e.key == keys::F1) {
    // The help waits until no disc is held.
    if (!held_) ++reached_.helpShown;
    return;
  }
  if (e.key == keys::Escape) {
    if (keyHeld_) {
      ++reached_.keyEscapes;
      Release(heldButton_, false);
    } else if (held_) {
      ++reached_.keysDuringDrags;
    }
    return;
  }
  if (peg < 0) return;
  if (keyHeld_) {
    // Carried sideways until centred over the peg, and let go there.
    const auto& stack = pegs_[static_cast<std::size_t>(peg)];
    // This only counts the outcome; `Drop` decides it. Once carried sideways, an even width puts
    // the disc's centre at PegLeft + 12 (52, 212 or 372), inside that peg's zone.
    const bool placed = peg != sourcePeg_ && (stack.empty() || stack.back() < heldDisc_);
    ++(placed ? reached_.keyDropsPlaced : reached_.keyDropsRefused);
    KeyMoveBy(CentredLeft(peg, heldDisc_) - dragPlace_.left, 0);
    Release(heldButton_, false);
    return;
  }
  if (held_) {
    ++reached_.keysDuringDrags;
    return;
  }
  const auto& stack = pegs_[static_cast<std::size_t>(peg)];
  if (stack.empty()) {
    ++reached_.keysOnEmptyPegs;
    return;
  }
  // Pressed in the middle of the top disc; while a replay holds the board the press is
  // ignored and at once let go, which the release ignores too.
  if (Frozen()) {
    ++reached_.keysWhileFrozen;
    return;
  }
  const int disc = stack.back();
  dragPlace_ = WhereDiscsAre()[static_cast<std::size_t>(disc)];
  held_ = true;
  keyHeld_ = true;
  heldButton_ = forms::MouseButton::Left;
  heldDisc_ = disc;
  dragging_ = true;
  sourcePeg_ = peg;
  // The keys' pointer starts in the middle of the top disc: x = peg left + 12, y = stack line + 8.
  keyX_ = PegLeft[static_cast<std::size_t>(peg)] + HalfPeg;
  keyY_ = StackLine(peg) + DiscHeight / 2;
  grabX_ = keyX_ - dragPlace_.left;
  grabY_ = keyY_ - dragPlace_.top;
  ++reached_.keyTakes;
  // Raised by its own height.
  KeyMoveBy(0, -DiscHeight);
}

void GameReferee::Drop() {
  const int disc = heldDisc_;
  // For example, disc 3 (70 wide) at left 150 has its centre at 185, inside 161 to 239, so it goes
  // to peg 1.
  const int centre = dragPlace_.left + Width(disc) / 2;
  int target = -1;
  // The first peg whose zone holds the centre wins. The source peg is skipped even when the centre
  // is over it, which sends the disc home.
  for (int peg = 0; peg < 3 && target < 0; ++peg) {
    const auto [first, last] = DropZone[static_cast<std::size_t>(peg)];
    if (centre < first || centre > last || peg == sourcePeg_) continue;
    const auto& stack = pegs_[static_cast<std::size_t>(peg)];
    if (!stack.empty() && stack.back() > disc) {
      ++reached_.refusedOnNarrower;
      continue;
    }
    target = peg;
    // Counted only, so the run can show that bound pixels were tried.
    if (centre == first || centre == last) ++reached_.acceptedOnZoneBound;
  }
  auto& source = pegs_[static_cast<std::size_t>(sourcePeg_)];
  if (target >= 0 && source.back() == disc) {
    source.pop_back();
    pegs_[static_cast<std::size_t>(target)].push_back(disc);
    ++reached_.accepted[static_cast<std::size_t>(target)];
  } else {
    // Only a top disc can be placed: a covered one never follows the pointer, so it is still
    // in its own peg's zone, which is never a target.
    ++reached_.refused;
    // Counted only; this does not change the result.
    for (const auto& [first, last] : DropZone) {
      if (centre == first - 1 || centre == last + 1) ++reached_.refusedJustOutside;
    }
  }
  // Every drop counts as a move, refused ones included, and the win label is recomputed after each
  // drop.
  ++moveCount_;
  label2_ = std::to_string(moveCount_);
  // The game is won when every disc is on peg 2.
  const bool won = pegs_[0].empty() && pegs_[1].empty();
  label1_ = won ? WinMessage : "";
  if (won) ++reached_.wins;
}

void GameReferee::Click(int command) {
  // Commands 1 to 3 are always enabled; 4 and 5 work only after the hidden spot has switched them
  // on.
  const bool enabled = command <= 3 || solutionButtons_;
  if (!enabled) return;
  // A command lets a held disc go before it runs.
  if (held_) Release(heldButton_, true);
  switch (command) {
    case 1:
      Reset();
      break;
    case 2:
    case 3: {
      // At eight discs, "harder" asks for 9, which is above MaxDiscs: the tally rises and the
      // board is unchanged, though a held disc was already let go.
      const int next = discCount_ + (command == 2 ? 1 : -1);
      if (next > MaxDiscs) {
        ++reached_.harderAtEight;
        break;
      }
      if (next < MinDiscs) {
        ++reached_.easierAtTwo;
        break;
      }
      discCount_ = next;
      stepMode_ = false;
      LayOut();
      break;
    }
    // All moves are played at once and `moveCount_` stays 0. The counter shows the length with a
    // star, for example "15*" for four discs.
    case 4:
      Reset();
      solutionShown_ = true;
      stepIndex_ = 0;
      solutionLength_ = static_cast<int>(Solution(discCount_).size());
      for (int k = 1; k <= solutionLength_; ++k) PlayRecordedMove(k);
      label2_ = std::to_string(solutionLength_) + "*";
      ++reached_.fullSolutions;
      break;
    case 5:
      // The first step starts from a fresh layout, and each later click plays the next move. Past
      // the end only the tally rises, while `stepIndex_` keeps growing.
      if (!stepMode_) {
        Reset();
        stepMode_ = true;
        stepIndex_ = 0;
        solutionLength_ = static_cast<int>(Solution(discCount_).size());
      }
      ++stepIndex_;
      if (stepIndex_ > solutionLength_) {
        ++reached_.stepsPastTheEnd;
        break;
      }
      label2_ = std::to_string(stepIndex_) + "*";
      PlayRecordedMove(stepIndex_);
      ++reached_.steps;
      break;
    default:
      break;
  }
}

// Returns at the first mismatch. The global checks come first, then each disc's size and place;
// the at-rest checks run only when nothing is held.
std::string GameReferee::Disagreement(TForm1& form) const {
  BoardInspector board(form);
  if (board.DiscCount() != discCount_) {
    return "the game has " + std::to_string(board.DiscCount()) + " discs, expected " +
           std::to_string(discCount_);
  }
  if (form.Label2->Caption() != label2_) {
    return "the counter shows \"" + form.Label2->Caption() + "\", expected \"" + label2_ + "\"";
  }
  if (form.Label1->Caption() != label1_) {
    return "the win label shows \"" + form.Label1->Caption() + "\", expected \"" + label1_ + "\"";
  }
  if (form.Button4->Enabled() != solutionButtons_ || form.Button5->Enabled() != solutionButtons_) {
    return std::string("the solution buttons are not ") + (solutionButtons_ ? "enabled" : "greyed");
  }
  if (board::StepMode != stepMode_ || board::SolutionShown != solutionShown_) {
    return "step mode " + std::to_string(board::StepMode) + ", solution shown " +
           std::to_string(board::SolutionShown) + "; expected " + std::to_string(stepMode_) + ", " +
           std::to_string(solutionShown_);
  }
  if (form.Pointer().HeldByKeys() != keyHeld_) {
    return keyHeld_ ? "the keys hold no disc" : "the keys hold a disc";
  }
  // A frozen press still captures the pointer, so the capture is checked against the held disc
  // whether or not a drag started.
  const forms::Control* expectedCapture = held_ ? &board.Disc(heldDisc_) : nullptr;
  if (form.Pointer().Captured() != expectedCapture) {
    return held_ ? "the pointer is not captured by " + Where(heldDisc_)
                 : "the pointer is still captured with no button held";
  }
  const Places places = WhereDiscsAre();
  for (int d = 0; d < discCount_; ++d) {
    const forms::Shape& disc = board.Disc(d);
    const Place p = places[static_cast<std::size_t>(d)];
    if (disc.Width() != Width(d) || disc.Height() != DiscHeight) {
      return Where(d) + " is " + std::to_string(disc.Width()) + " x " +
             std::to_string(disc.Height());
    }
    if (disc.Left() != p.left || disc.Top() != p.top) {
      return Where(d) + " is at (" + std::to_string(disc.Left()) + ", " +
             std::to_string(disc.Top()) + "), expected (" + std::to_string(p.left) + ", " +
             std::to_string(p.top) + ")";
    }
  }
  if (held_) {
    if (board.Dragging() != dragging_) {
      return dragging_ ? "a drag did not start" : "a press was not ignored";
    }
    for (int n = 1; n <= 3; ++n) {
      // During a drag only the source peg, numbered from 1 in the window, should show a lift of
      // 17.
      const int lifted = dragging_ && n == sourcePeg_ + 1 ? DiscHeight : 0;
      if (board.Lifted(n) != lifted) {
        return "Lifted" + std::to_string(n) + " is " + std::to_string(board.Lifted(n)) +
               " during a drag, expected " + std::to_string(lifted);
      }
    }
    return {};
  }
  // At rest.
  if (const std::string broken = board.BrokenInvariant(); !broken.empty()) return broken;
  for (int n = 1; n <= 3; ++n) {
    if (board.Lifted(n) != 0) return "a lift is pending on peg " + std::to_string(n) + " at rest";
  }
  if (board.Dragging()) return "Dragging is still set at rest";
  if (board.MoveCount() != moveCount_) {
    return "MoveCount is " + std::to_string(board.MoveCount()) + ", expected " +
           std::to_string(moveCount_);
  }
  // Every pair of discs is compared; with at most eight discs this is 28 tests.
  for (int a = 0; a < discCount_; ++a) {
    const forms::Rect ra = board.Disc(a).ClientBounds();
    for (int b = a + 1; b < discCount_; ++b) {
      const forms::Rect rb = board.Disc(b).ClientBounds();
      if (!ra.Intersected(rb).Empty()) return Where(a) + " overlaps " + Where(b) + " at rest";
    }
  }
  return {};
}

RefereedGame::RefereedGame() {
  // Runs while a dialog is modal. A later dialog's problem overwrites an earlier one until `Play`
  // takes it. Clicking OK closes the dialog so the run can go on.
  game_.platform->whileModal = [this](forms::Form& dialog) {
    TForm1& form = *game_.form;
    const std::string name = &dialog == game_.help ? "help" : "About box";
    if (form.Pointer().Captured() != nullptr) {
      modalProblem_ = "the pointer is still captured while the " + name + " is shown";
    } else if (const std::string broken = BoardInspector(form).BrokenInvariant(); !broken.empty()) {
      modalProblem_ = "while the " + name + " is shown: " + broken;
    } else if (!dialog.InModalLoop()) {
      modalProblem_ = "the " + name + " is not modal";
    }
    if (&dialog == game_.help) {
      ++helpShown_;
      game_.help->OKButton->Click();
    } else if (game_.about != nullptr) {
      game_.about->OKButton->Click();
    }
  };
}

std::string RefereedGame::Play(const GameEvent& event) {
  // The window goes first, because the referee's model describes the state after the event.
  ApplyEvent(*game_.form, event);
  referee_.Follow(event);
  if (!modalProblem_.empty()) return std::exchange(modalProblem_, {});
  if (helpShown_ != referee_.Tally().helpShown) {
    return "the help was shown " + std::to_string(helpShown_) + " times, expected " +
           std::to_string(referee_.Tally().helpShown);
  }
  if (std::string problem = SpeechDisagreement(); !problem.empty()) return problem;
  return referee_.Disagreement(*game_.form);
}

// Every counted move is spoken once, in order: each sentence that ends a move names the count
// after the last one heard, and what starts the count again says so.
std::string RefereedGame::SpeechDisagreement() {
  const std::vector<std::string>& said = game_.platform->announced;
  // `sentencesHeard_` persists across calls, so each sentence is checked only once.
  for (; sentencesHeard_ < said.size(); ++sentencesHeard_) {
    const std::string& sentence = said[sentencesHeard_];
    if (sentence.ends_with("disques sur la colonne 1.") || sentence.starts_with("Solution en") ||
        sentence.starts_with("Pas 1 sur")) {
      spokenMoves_ = 0;
    }
    const std::size_t at = sentence.rfind(" Coup ");
    if (at == std::string::npos) continue;
    // For example, "... Coup 3." gives 3, since `stoi` stops at the period; it must be one more
    // than the last count heard.
    const int count = std::stoi(sentence.substr(at + 6));
    if (count != spokenMoves_ + 1) {
      return "\"" + sentence + "\" spoken after move " + std::to_string(spokenMoves_);
    }
    spokenMoves_ = count;
  }
  const int counted = BoardInspector(*game_.form).MoveCount();
  if (counted != spokenMoves_) {
    return "the counter says " + std::to_string(counted) + " but the last move spoken was " +
           std::to_string(spokenMoves_);
  }
  return {};
}

Verdict Replay(const std::vector<GameEvent>& events) {
  // Each replay starts from a new game, so the verdict depends only on `events`.
  RefereedGame game;
  for (std::size_t i = 0; i < events.size(); ++i) {
    std::string problem = game.Play(events[i]);
    if (!problem.empty()) return {static_cast<long>(i), std::move(problem)};
  }
  return {};
}

namespace {

// Replaces `events` with its failing prefix once `count` events from `first`, and the one at
// `second`, are left out; false, leaving `events` as it is, when that no longer fails.
bool StillFailsWithout(std::vector<GameEvent>& events, std::size_t first, std::size_t count,
                       std::size_t second = SIZE_MAX) {
  std::vector<GameEvent> shorter;
  shorter.reserve(events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    // For example, with ten events, first 2, count 3 and second 7, the events kept are 0, 1, 5, 6,
    // 8 and 9.
    if ((i < first || i >= first + count) && i != second) shorter.push_back(events[i]);
  }
  const Verdict v = Replay(shorter);
  if (v.index < 0) return false;
  // Events after the new first failure are cut, so the sequence only shrinks, though it may now
  // fail with another problem.
  shorter.resize(static_cast<std::size_t>(v.index) + 1);
  events = std::move(shorter);
  return true;
}

}  // namespace

std::vector<GameEvent> Shrink(std::vector<GameEvent> events) {
  const Verdict first = Replay(events);
  if (first.index < 0) return events;
  // Events after the first failure add nothing and are dropped before shrinking.
  events.resize(static_cast<std::size_t>(first.index) + 1);
  // Drop ever smaller runs of events while the rest still fails; the events carry absolute
  // positions, so a shorter sequence stays meaningful.
  for (std::size_t chunk = events.size() / 2; chunk >= 1; chunk /= 2) {
    // `start` is not advanced after a success, because the events that followed the removed run
    // have shifted into it. `chunk` halves down to 1, then becomes 0 and ends the loop.
    for (std::size_t start = 0; start + chunk <= events.size();) {
      if (!StillFailsWithout(events, start, chunk)) start += chunk;
    }
  }
  // Commands that cancel out (harder then easier, a toggle of the hidden spot and its undo)
  // only go in pairs, and rarely next to each other.
  constexpr std::size_t PairLimit = 400;
  // Passes repeat until one removes nothing, and each success restarts from the first event.
  // Sequences longer than 400 are skipped, since pair removal needs quadratically many replays.
  for (bool shorter = true; shorter && events.size() <= PairLimit;) {
    shorter = false;
    for (std::size_t i = 0; i < events.size() && !shorter; ++i) {
      // Removing one event alone is tried before pairing it with each later event.
      shorter = StillFailsWithout(events, i, 1);
      for (std::size_t j = i + 1; j < events.size() && !shorter; ++j) {
        shorter = StillFailsWithout(events, i, 1, j);
      }
    }
  }
  return events;
}
