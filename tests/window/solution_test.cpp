// The hidden spot in the rules box, and the two solution commands it unlocks.
#include <gtest/gtest.h>

#include "tests/window/board_picture.h"
#include "tests/window/expected_layout.h"
#include "tests/window/game_test.h"
#include "tests/window/player.h"

namespace wintest {
namespace {

using Solution = GameTest;

bool CaptionIsBlack(const Frame& frame, const expected::ButtonPlace& button) {
  return frame.Count(button.box.Inset(4), IsDarkInk) > 30;
}

bool BothCommandsEnabled(const Frame& f) {
  return CaptionIsBlack(f, expected::SolutionButton) && CaptionIsBlack(f, expected::StepButton);
}

bool BothCommandsGreyed(const Frame& f) {
  return !CaptionIsBlack(f, expected::SolutionButton) && !CaptionIsBlack(f, expected::StepButton);
}

Frame Unlock(GameSession& game) {
  player::PressInRules(game, player::HiddenSpotCentre());
  return game.WaitFor(BothCommandsEnabled);
}

// "15*" is "15" with a star after it: the same pixels where "15" has its ink, and more ink
// to the right.
void ExpectStarred(const Image& starred, const Image& plain) {
  const Box digits = plain.BoundsOf(plain.Area(), IsRedInk);
  ASSERT_GT(digits.width, 0) << "no digits in the reference counter";
  const Box digitColumns{digits.left, plain.Area().top, digits.width, plain.Area().height};
  EXPECT_EQ(starred.Crop(digitColumns), plain.Crop(digitColumns)) << "different digits";
  const Box rest{digits.Right(), plain.Area().top, plain.Area().Right() - digits.Right(),
                 plain.Area().height};
  EXPECT_GT(starred.Count(rest, IsRedInk), 4) << "no star after the digits";
  EXPECT_EQ(plain.Count(rest, IsRedInk), 0);
}

TEST_F(Solution, HiddenSpotUnlocksBothCommandsAndASecondPressGreysThem) {
  ASSERT_TRUE(BothCommandsGreyed(StartFrame()));
  const Frame unlocked = Unlock(Game());
  EXPECT_TRUE(BothCommandsEnabled(unlocked)) << "the press in the hidden spot did nothing";
  EXPECT_EQ(BoardProblems(unlocked, StartingStacks(expected::StartDiscs)), "");
  Game().SaveScreenshot("unlocked");
  player::PressInRules(Game(), player::HiddenSpotCentre());
  const Frame locked = Game().WaitFor(BothCommandsGreyed);
  EXPECT_TRUE(BothCommandsGreyed(locked)) << "the second press did not grey them again";
}

// Presses on and around the spot's edges, in the rules box's client coordinates: only those
// strictly inside toggle. Each probe is followed by a press in the middle of the spot, whose
// visible toggle shows the probe has been handled (and undoes a wrong toggle).
struct Probe {
  Point at;
  bool toggles;
};

TEST_F(Solution, OnlyPressesStrictlyInsideTheHiddenSpotToggle) {
  const auto& spot = expected::HiddenSpot;
  const int midX = player::HiddenSpotCentre().x, midY = player::HiddenSpotCentre().y;
  const Probe probes[] = {
      {{spot.left, midY}, false},      {{spot.left + 1, midY}, true},
      {{spot.right - 1, midY}, true},  {{spot.right, midY}, false},
      {{midX, spot.top}, false},       {{midX, spot.top + 1}, true},
      {{midX, spot.bottom - 1}, true}, {{midX, spot.bottom}, false},
  };
  for (const Probe& probe : probes) {
    SCOPED_TRACE("press at " + Describe(probe.at) + " of the rules box");
    player::PressInRules(Game(), probe.at);
    if (probe.toggles) {
      EXPECT_TRUE(BothCommandsEnabled(Game().WaitFor(BothCommandsEnabled))) << "did not toggle";
      player::PressInRules(Game(), player::HiddenSpotCentre());
      ASSERT_TRUE(BothCommandsGreyed(Game().WaitFor(BothCommandsGreyed)));
    } else {
      player::PressInRules(Game(), player::HiddenSpotCentre());
      EXPECT_TRUE(BothCommandsEnabled(Game().WaitFor(BothCommandsEnabled))) << "toggled";
      player::PressInRules(Game(), player::HiddenSpotCentre());
      ASSERT_TRUE(BothCommandsGreyed(Game().WaitFor(BothCommandsGreyed)));
    }
  }
}

TEST_F(Solution, SolutionMovesAllFourDiscsToTheRightPegInFifteenMoves) {
  ASSERT_TRUE(BothCommandsEnabled(Unlock(Game())));
  player::ClickButton(Game(), expected::SolutionButton);
  Stacks solved;
  solved.Peg(3) = StartingStacks(expected::StartDiscs).Peg(1);
  const Frame frame = Game().WaitFor([&](const Frame& f) { return ShowsBoard(f, solved); });
  EXPECT_EQ(BoardProblems(frame, solved), "");
  EXPECT_GT(RedInkIn(frame, expected::CounterArea), 20);
  Game().SaveScreenshot("solved");
  const Image starred = CounterPicture(frame);
  const Image zero = CounterPicture(StartFrame());
  ExpectStarred(starred, player::CounterAfterMoves(Game(), zero, expected::StartDiscs, 15));
}

TEST_F(Solution, StepByStepShowsTheSolutionOneMoveAtATime) {
  ASSERT_TRUE(BothCommandsEnabled(Unlock(Game())));
  Stacks stacks = StartingStacks(expected::StartDiscs);
  const auto moves = ShortestSolution(expected::StartDiscs);
  Image afterThree;
  for (std::size_t done = 1; done <= moves.size(); ++done) {
    player::ClickButton(Game(), expected::StepButton);
    Apply(stacks, moves[done - 1]);
    // Each step is waited for, so no click lands while the one before is still being handled.
    const Frame frame = Game().WaitFor([&](const Frame& f) { return ShowsBoard(f, stacks); });
    ASSERT_EQ(BoardProblems(frame, stacks), "") << "after step " << done;
    if (done == 3) {
      afterThree = CounterPicture(frame);
      Game().SaveScreenshot("three-steps");
    }
  }
  const Image zero = CounterPicture(StartFrame());
  ExpectStarred(afterThree, player::CounterAfterMoves(Game(), zero, expected::StartDiscs, 3));
}

}  // namespace
}  // namespace wintest
