// Drags that something else interrupts: another mouse button, or a board command run from the
// keyboard while the disc is in hand. Afterwards every disc is at rest where the rules put it.
#include <gtest/gtest.h>

#include "tests/window/board_picture.h"
#include "tests/window/expected_layout.h"
#include "tests/window/game_test.h"
#include "tests/window/player.h"

namespace wintest {
namespace {

using DragInterruption = GameTest;

// Button 1 drags the top disc towards `endCentre`; another button goes down and up on the
// way, or goes down on the way and up only after button 1. That button's press and release
// belong to no drag, so only button 1's release decides where the disc lands.
struct SecondButton {
  int button;
  bool releasedAfterFirst;
  int endCentre;
  int landsOnPeg;  // 0: back home
};

std::string Describe(const SecondButton& c) {
  return "button " + std::to_string(c.button) +
         (c.releasedAfterFirst ? " released after button 1" : " pressed and released midway") +
         ", let go at x " + std::to_string(c.endCentre);
}

TEST_F(DragInterruption, SecondButtonDuringADragLeavesTheDropToButtonOne) {
  const SecondButton cases[] = {
      {3, false, 372, 3}, {2, false, 372, 3}, {3, false, 290, 0},
      {3, true, 372, 3},  {2, true, 212, 2},
  };
  const Stacks start = StartingStacks(expected::StartDiscs);
  const Box disc = TopDiscBox(start, 1);
  const Image zero = CounterPicture(StartFrame());
  const Image one = player::CounterAfterMoves(Game(), zero, expected::StartDiscs, 1);
  for (const SecondButton& c : cases) {
    SCOPED_TRACE(Describe(c));
    player::ClickButton(Game(), expected::ResetButton);
    Frame frame = Game().WaitFor(
        [&](const Frame& f) { return ShowsBoard(f, start) && CounterPicture(f) == zero; });
    ASSERT_EQ(BoardProblems(frame, start), "");

    const Point grab = disc.Centre();
    const Point lift{0, -2 * expected::DiscHeight};
    // Halfway over the middle peg: had the second button dropped the disc, it would land there.
    const Point midway{expected::PegLefts[1] + expected::PegWidth / 2, grab.y + lift.y};
    const Point end{c.endCentre, grab.y + lift.y};
    Game().MoveTo(grab);
    Game().Press(1);
    Game().MoveTo(grab + lift);
    Game().MoveTo(midway);
    Game().Press(c.button);
    Game().MoveTo(midway + Point{10, 0});
    if (!c.releasedAfterFirst) Game().Release(c.button);
    Game().MoveTo(end);
    const Box inHand = disc.Offset(end - grab);
    frame = Game().WaitFor([&](const Frame& f) { return DiscDrawingProblems(f, inHand).empty(); });
    EXPECT_EQ(DiscDrawingProblems(frame, inHand), "") << "the disc stopped following the pointer";
    Game().Release(1);
    if (c.releasedAfterFirst) Game().Release(c.button);

    Stacks wanted = start;
    if (c.landsOnPeg != 0) Apply(wanted, {1, c.landsOnPeg});
    frame = Game().WaitFor(
        [&](const Frame& f) { return ShowsBoard(f, wanted) && CounterPicture(f) != zero; });
    EXPECT_EQ(BoardProblems(frame, wanted), "");
    EXPECT_EQ(CounterPicture(frame), one) << "not counted as exactly one move";
  }
}

// A command button focused by a click, then pressed with Space while a disc is in hand. The
// command lays out a fresh board; the drag it cut short must not move anything afterwards,
// nor count.
struct KeyboardCommand {
  const expected::ButtonPlace* button;
  int discsAfterFocusClick;
  int discsAfterSpace;
};

TEST_F(DragInterruption, KeyboardCommandDuringADragLeavesAllDiscsOnTheLeftPeg) {
  // One game throughout: each case starts with the disc count the case before left.
  const KeyboardCommand cases[] = {
      {&expected::ResetButton, 4, 4},
      {&expected::HarderButton, 5, 6},
      {&expected::EasierButton, 5, 4},
  };
  const Image zero = CounterPicture(StartFrame());
  const Image one = player::CounterAfterMoves(Game(), zero, expected::StartDiscs, 1);
  for (const KeyboardCommand& c : cases) {
    SCOPED_TRACE(std::string(c.button->caption) + " pressed with Space during a drag");
    player::ClickButton(Game(), *c.button);
    const Stacks before = StartingStacks(c.discsAfterFocusClick);
    Frame frame = Game().WaitFor([&](const Frame& f) { return ShowsBoard(f, before); });
    ASSERT_EQ(BoardProblems(frame, before), "");

    const Box disc = TopDiscBox(before, 1);
    const Point grab = disc.Centre();
    const Point midway{grab.x + 90, grab.y - 2 * expected::DiscHeight};
    Game().MoveTo(grab);
    Game().Press(1);
    Game().MoveTo(grab + Point{45, -expected::DiscHeight});
    Game().MoveTo(midway);
    const Box inHand = disc.Offset(midway - grab);
    frame = Game().WaitFor([&](const Frame& f) { return DiscDrawingProblems(f, inHand).empty(); });
    ASSERT_EQ(DiscDrawingProblems(frame, inHand), "") << "the disc did not follow the pointer";

    Game().TapKey(Key::Space);
    const Stacks after = StartingStacks(c.discsAfterSpace);
    frame = Game().WaitFor([&](const Frame& f) { return ShowsBoard(f, after); });
    EXPECT_EQ(BoardProblems(frame, after), "") << "with button 1 still down";
    Game().SaveScreenshot(std::string("during-drag-") + std::to_string(c.discsAfterSpace));

    // On to the right peg, where a live drag would drop the disc, and let go.
    Game().MoveTo(Point{expected::PegLefts[2] + expected::PegWidth / 2, midway.y});
    Game().Release(1);
    // A counted click shows the release has been handled too.
    player::ClickTopDisc(Game(), after, 1);
    frame = Game().WaitFor([&](const Frame& f) { return CounterPicture(f) != zero; });
    EXPECT_EQ(BoardProblems(frame, after), "") << "after button 1 was released";
    EXPECT_EQ(CounterPicture(frame), one) << "the interrupted drag's release was counted";
  }
}

}  // namespace
}  // namespace wintest
