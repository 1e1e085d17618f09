// "Difficultée" and "Facilitée": one disc more or fewer, between two and eight, on a fresh board.
#include <gtest/gtest.h>

#include "tests/window/board_picture.h"
#include "tests/window/expected_layout.h"
#include "tests/window/game_test.h"
#include "tests/window/player.h"

namespace wintest {
namespace {

using DiscCount = GameTest;

struct CountStep {
  const expected::ButtonPlace* button;
  int discsAfter;
};

// One game through the whole range: each step's picture also proves that the step before it
// changed nothing more than it should (a click at a limit shows only through the next step).
TEST_F(DiscCount, HarderAndEasierAddAndRemoveOneDiscWithinTwoToEight) {
  const CountStep steps[] = {
      {&expected::HarderButton, 5}, {&expected::EasierButton, 4}, {&expected::EasierButton, 3},
      {&expected::EasierButton, 2}, {&expected::EasierButton, 2}, {&expected::HarderButton, 3},
      {&expected::HarderButton, 4}, {&expected::HarderButton, 5}, {&expected::HarderButton, 6},
      {&expected::HarderButton, 7}, {&expected::HarderButton, 8}, {&expected::HarderButton, 8},
      {&expected::EasierButton, 7},
  };
  int discs = expected::StartDiscs;
  int step = 0;
  for (const CountStep& s : steps) {
    SCOPED_TRACE("step " + std::to_string(++step) + ": " + s.button->caption + " with " +
                 std::to_string(discs) + " discs");
    player::ClickButton(Game(), *s.button);
    const Stacks wanted = StartingStacks(s.discsAfter);
    const Frame frame = Game().WaitFor([&](const Frame& f) { return ShowsBoard(f, wanted); });
    ASSERT_EQ(BoardProblems(frame, wanted), "");
    if (s.discsAfter == 5 && discs == 4) Game().SaveScreenshot("five-discs");
    if (s.discsAfter == 2 && discs == 3) Game().SaveScreenshot("two-discs");
    discs = s.discsAfter;
  }
}

TEST_F(DiscCount, ChangingTheCountStartsAFreshBoardAndCounter) {
  const Image zero = CounterPicture(StartFrame());
  player::MoveTopDisc(Game(), StartingStacks(4), 1, 3);
  Stacks moved = StartingStacks(4);
  Apply(moved, {1, 3});
  Frame frame = Game().WaitFor([&](const Frame& f) { return ShowsBoard(f, moved); });
  ASSERT_EQ(BoardProblems(frame, moved), "");
  ASSERT_NE(CounterPicture(frame), zero);

  player::ClickButton(Game(), expected::HarderButton);
  frame = Game().WaitFor([&](const Frame& f) { return ShowsBoard(f, StartingStacks(5)); });
  EXPECT_EQ(BoardProblems(frame, StartingStacks(5)), "");
  EXPECT_EQ(CounterPicture(frame), zero);
}

}  // namespace
}  // namespace wintest
