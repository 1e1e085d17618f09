// Moving discs by hand: press, drag, release; the rules decide where the disc lands and every
// release counts.
#include <gtest/gtest.h>

#include "tests/window/board_picture.h"
#include "tests/window/expected_layout.h"
#include "tests/window/game_test.h"
#include "tests/window/player.h"

namespace wintest {
namespace {

using HandMoves = GameTest;

// After a move, the board at rest and the counter changed from what it showed before.
Frame WaitForMove(GameSession& game, const Stacks& stacks, const Image& counterBefore,
                  const Box& hidden = {}) {
  return game.WaitFor([&](const Frame& f) {
    return BoardProblems(f, stacks, hidden).empty() && CounterPicture(f) != counterBefore;
  });
}

TEST_F(HandMoves, TopDiscDraggedToTheRightPegLandsThereAndCounts) {
  Stacks stacks = StartingStacks(expected::StartDiscs);
  player::MoveTopDisc(Game(), stacks, 1, 3);
  Apply(stacks, {1, 3});
  const Image zero = CounterPicture(StartFrame());
  const Frame frame = WaitForMove(Game(), stacks, zero);
  EXPECT_EQ(BoardProblems(frame, stacks), "");
  const Image one = CounterPicture(frame);
  EXPECT_NE(one, zero) << "the move was not counted";
  EXPECT_GT(RedInkIn(frame, expected::CounterArea), 20);
  Game().SaveScreenshot("moved");
  EXPECT_EQ(one, player::CounterAfterMoves(Game(), zero, expected::StartDiscs, 1));
}

TEST_F(HandMoves, DiscDroppedOnANarrowerOneGoesHomeAndStillCounts) {
  Stacks stacks = StartingStacks(expected::StartDiscs);
  player::MoveTopDisc(Game(), stacks, 1, 3);
  Apply(stacks, {1, 3});
  const Image zero = CounterPicture(StartFrame());
  const Frame first = WaitForMove(Game(), stacks, zero);
  ASSERT_EQ(BoardProblems(first, stacks), "");

  // The 80 disc onto the 70 one: refused.
  player::MoveTopDisc(Game(), stacks, 1, 3);
  const Frame second = WaitForMove(Game(), stacks, CounterPicture(first));
  EXPECT_EQ(BoardProblems(second, stacks), "");
  EXPECT_NE(CounterPicture(second), CounterPicture(first)) << "the refused move was not counted";
  EXPECT_EQ(CounterPicture(second),
            player::CounterAfterMoves(Game(), zero, expected::StartDiscs, 2));
}

TEST_F(HandMoves, BuriedDiscDoesNotFollowThePointerAndStaysHome) {
  const Stacks start = StartingStacks(expected::StartDiscs);
  const Box bottom = DiscBox(1, 0, expected::WidestDisc);
  const Point grab = bottom.Centre();
  Game().MoveTo(grab);
  Game().Press(1);
  for (int step = 1; step <= 4; ++step) Game().MoveTo(grab + Point{80 * step, -20 * step});
  Game().Release(1);
  const Image zero = CounterPicture(StartFrame());
  const Frame frame = Game().WaitFor([&](const Frame& f) { return CounterPicture(f) != zero; });
  EXPECT_NE(CounterPicture(frame), zero) << "the release was not counted";
  EXPECT_EQ(BoardProblems(frame, start), "");
}

// Where the top disc (70 wide) lands when let go with its centre at a given column: the drop
// zones reach strictly less than 40 pixels either side of a peg's left edge, and its own peg
// never takes it back.
struct Drop {
  int centre;
  int peg;  // 0: back home on peg 1
};

TEST_F(HandMoves, DropZonesEndStrictlyWithinFortyPixelsOfAPegsLeftEdge) {
  const Drop drops[] = {
      {160, 0}, {161, 2}, {200, 2}, {239, 2}, {240, 0}, {320, 0},
      {321, 3}, {360, 3}, {399, 3}, {400, 0}, {40, 0},  {79, 0},
  };
  const Stacks start = StartingStacks(expected::StartDiscs);
  const Box disc = TopDiscBox(start, 1);
  const Image zero = CounterPicture(StartFrame());
  for (const Drop& drop : drops) {
    SCOPED_TRACE("centre let go at x " + std::to_string(drop.centre));
    Stacks wanted = start;
    if (drop.peg != 0) Apply(wanted, {1, drop.peg});
    // Let go just above the left stack, where no other disc covers the one in hand.
    const Point offset{drop.centre - disc.Centre().x, -expected::DiscHeight};
    player::DragDisc(Game(), disc, offset);
    const Frame frame = Game().WaitFor(
        [&](const Frame& f) { return ShowsBoard(f, wanted) && CounterPicture(f) != zero; });
    EXPECT_EQ(BoardProblems(frame, wanted), "");
    EXPECT_NE(CounterPicture(frame), zero) << "not counted";
    player::ClickButton(Game(), expected::ResetButton);
    const Frame reset = Game().WaitFor(
        [&](const Frame& f) { return ShowsBoard(f, start) && CounterPicture(f) == zero; });
    ASSERT_EQ(BoardProblems(reset, start), "") << "Remise à Zéro did not restore the board";
  }
}

TEST_F(HandMoves, FifteenMovesByHandWinTheGame) {
  ASSERT_EQ(ShortestSolution(expected::StartDiscs).size(), 15u);
  Stacks stacks = StartingStacks(expected::StartDiscs);
  const std::optional<Frame> played =
      player::PlayShortestSolution(Game(), "by hand", [&](const PegMove& move) {
        player::MoveTopDisc(Game(), stacks, move.from, move.to);
        Apply(stacks, move);
      });
  ASSERT_TRUE(played);
  const Frame& won = *played;
  const Box ink = won.BoundsOf(expected::WinMessageArea, IsRedInk);
  EXPECT_LE(ink.left, expected::WinMessageArea.left + 4) << Describe(ink);
  EXPECT_LE(ink.top, expected::WinMessageArea.top + 8) << Describe(ink);
  Game().SaveScreenshot("won");

  const Image fifteen = CounterPicture(won);
  const Image zero = CounterPicture(StartFrame());
  EXPECT_EQ(fifteen, player::CounterAfterMoves(Game(), zero, expected::StartDiscs, 15));
  EXPECT_EQ(RedInkIn(Game().Capture(), expected::WinMessageArea), 0)
      << "the win message outlived Remise à Zéro";
}

}  // namespace
}  // namespace wintest
