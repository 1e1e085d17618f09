#include "tests/window/player.h"

#include <gtest/gtest.h>

#include "tests/window/board_picture.h"
#include "tests/window/harness/client_origin.h"

namespace wintest::player {
namespace {

constexpr int DragSteps = 3;
// Above the tallest stack the game can show (eight discs).
constexpr int CarryTop = 40;
constexpr Point DropSlack{5, -7};

Point Scaled(Point p, int numerator, int denominator) {
  return {p.x * numerator / denominator, p.y * numerator / denominator};
}

}  // namespace

void ClickButton(GameSession& game, const expected::ButtonPlace& button) {
  game.Click(button.box.Centre());
}

void DragDisc(GameSession& game, const Box& disc, Point offset) {
  const Point grab = disc.Centre();
  // Up above every stack, across, and down: the way a hand carries a disc, and the way that
  // never passes a peg at its exact centre below the top of its stack, where the game takes
  // the disc for a buried one and stops moving it.
  const Point lifted = grab + Point{0, CarryTop - disc.top};
  const Point carried = lifted + Point{offset.x, 0};
  const Point dropped = grab + offset;
  game.MoveTo(grab);
  game.Press(1);
  Point at = grab;
  for (const Point next : {lifted, carried, dropped}) {
    for (int step = 1; step <= DragSteps; ++step) {
      game.MoveTo(at + Scaled(next - at, step, DragSteps));
    }
    at = next;
  }
  // A player lets go once the disc is seen under the pointer.
  const Box moved = disc.Offset(offset);
  game.WaitFor([&](const Frame& f) { return DiscDrawingProblems(f, moved).empty(); });
  game.Release(1);
}

void MoveTopDisc(GameSession& game, const Stacks& stacks, int from, int to) {
  const Box disc = TopDiscBox(stacks, from);
  // Straight into the free slot above the target's stack, where nothing covers it.
  const Box target = DiscBox(to, static_cast<int>(stacks.Peg(to).size()), disc.width);
  // Let go a little off the stack's line, as a hand does: the game centres and settles it.
  DragDisc(game, disc, target.TopLeft() + DropSlack - disc.TopLeft());
}

void ClickTopDisc(GameSession& game, const Stacks& stacks, int peg) {
  game.Click(TopDiscBox(stacks, peg).Centre());
}

std::optional<Frame> PlayShortestSolution(GameSession& game, const std::string& how,
                                          const std::function<void(const PegMove&)>& play) {
  Stacks stacks = StartingStacks(expected::StartDiscs);
  const std::vector<PegMove> moves = ShortestSolution(expected::StartDiscs);
  int done = 0;
  for (const PegMove& move : moves) {
    SCOPED_TRACE("move " + std::to_string(++done) + ", " + how + ": peg " +
                 std::to_string(move.from) + " to peg " + std::to_string(move.to));
    if (RedInkIn(game.Capture(), expected::WinMessageArea) != 0) {
      ADD_FAILURE() << "won too early";
      return std::nullopt;
    }
    play(move);
    Apply(stacks, move);
    // The win message may be drawn over the middle peg.
    const Box message = done == static_cast<int>(moves.size()) ? expected::WinMessageArea : Box{};
    const Frame frame =
        game.WaitFor([&](const Frame& f) { return BoardProblems(f, stacks, message).empty(); });
    const std::string problems = BoardProblems(frame, stacks, message);
    if (!problems.empty()) {
      ADD_FAILURE() << problems;
      return std::nullopt;
    }
  }
  const Frame won =
      game.WaitFor([&](const Frame& f) { return RedInkIn(f, expected::WinMessageArea) > 200; });
  if (RedInkIn(won, expected::WinMessageArea) <= 200) {
    ADD_FAILURE() << "no red win message";
    return std::nullopt;
  }
  return won;
}

Image CounterAfterMoves(GameSession& game, const Image& zeroCounter, int discs, int moves) {
  const Stacks start = StartingStacks(discs);
  ClickButton(game, expected::ResetButton);
  Frame frame = game.WaitFor(
      [&](const Frame& f) { return CounterPicture(f) == zeroCounter && ShowsBoard(f, start); });
  for (int move = 1; move <= moves; ++move) {
    const Image before = CounterPicture(frame);
    ClickTopDisc(game, start, 1);
    frame = game.WaitFor([&](const Frame& f) { return CounterPicture(f) != before; });
  }
  return CounterPicture(frame);
}

Point RulesClientOrigin(GameSession& game) {
  const Frame frame = game.Capture();
  const Box& memo = expected::RulesMemo;
  // The spot's corner of the box is blank, so its colour is the box's own; the frame is
  // whatever lies between that and the box's outer edge.
  const Point inside{memo.left + expected::HiddenSpot.left, memo.top + expected::HiddenSpot.top};
  const Rgb paper = frame.At(inside);
  int left = memo.left;
  while (left < inside.x && frame.At({left, inside.y}) != paper) ++left;
  int top = memo.top;
  while (top < inside.y && frame.At({inside.x, top}) != paper) ++top;
  return {left, top};
}

Point HiddenSpotCentre() {
  const auto& spot = expected::HiddenSpot;
  return {(spot.left + spot.right) / 2, (spot.top + spot.bottom) / 2};
}

void PressInRules(GameSession& game, Point rulesClient) {
  game.Click(RulesClientOrigin(game) + rulesClient);
}

std::optional<Point> AboutMenuItem(GameSession& game) {
  const Frame frame = game.Capture();
  const Box window = game.MainWindow().bounds;
  const Point origin = game.ClientOrigin();
  const Box strip{window.left, window.top, std::min(window.width, 300), origin.y - window.top};
  const Box text = frame.Screen().BoundsOf(strip, IsDarkInk);
  if (text.width == 0) return std::nullopt;
  return text.Centre();
}

std::optional<Box> AboutClientArea(GameSession& game, const TopLevelWindow& dialog) {
  const Box& window = dialog.bounds;
  const auto origin = [&](const Frame& f) {
    return FindDialogClientOrigin(f.Screen(), window, game.Scale());
  };
  const auto found =
      origin(game.WaitFor(window, [&](const Frame& f) { return origin(f).has_value(); }));
  if (!found) return std::nullopt;
  const int side = found->x - window.left;
  return Box{found->x, found->y, window.Right() - side - found->x,
             window.Bottom() - side - found->y};
}

}  // namespace wintest::player
