// The board as the game first paints it.
#include <gtest/gtest.h>

#include "tests/window/board_picture.h"
#include "tests/window/expected_layout.h"
#include "tests/window/game_test.h"
#include "tests/window/harness/run_config.h"
#include "tests/window/player.h"

namespace wintest {
namespace {

using StartScreen = GameTest;

TEST_F(StartScreen, ShowsThreeLimePegsAndFourOutlinedDiscsWidestFirstOnTheLeftPeg) {
  EXPECT_EQ(BoardProblems(StartFrame(), StartingStacks(expected::StartDiscs)), "");
}

// Started maximized; with no window manager reserving any of it, the work area is the screen.
TEST_F(StartScreen, OpensMaximizedOverTheWholeScreen) {
  const Box window = Game().MainWindow().bounds;
  const Box screen = Game().Screen().Bounds();
  if (!CurrentRunConfig().WindowsGame()) {
    EXPECT_EQ(Describe(window), Describe(screen));
    return;
  }
  // Wine leaves the title bar to a window manager: its X window holds the menu bar and the
  // client area, and with no manager running nothing is drawn in the title bar's strip above.
  EXPECT_EQ(window.left, screen.left) << Describe(window);
  EXPECT_EQ(window.width, screen.width) << Describe(window);
  EXPECT_EQ(window.Bottom(), screen.Bottom()) << Describe(window);
  EXPECT_GT(window.top, screen.top) << Describe(window);
  EXPECT_LE(window.top, expected::MaxTitleBarHeight) << Describe(window);
}

TEST_F(StartScreen, ShowsTheRedMoveCounterAtItsPlace) {
  const Box ink = StartFrame().BoundsOf(expected::CounterArea, IsRedInk);
  ASSERT_GT(RedInkIn(StartFrame(), expected::CounterArea), 20) << "no red text at the counter";
  // A single digit, starting at the label's corner (give or take the font's side bearing and
  // internal leading), one 24-pixel line high.
  EXPECT_GE(ink.left, expected::CounterArea.left);
  EXPECT_LE(ink.left, expected::CounterArea.left + 4);
  EXPECT_GE(ink.top, expected::CounterArea.top);
  EXPECT_LE(ink.top, expected::CounterArea.top + 10);
  EXPECT_GE(ink.height, 12);
  EXPECT_LE(ink.width, 20) << "wider than one digit: " << Describe(ink);
  EXPECT_EQ(RedInkIn(StartFrame(), expected::WinMessageArea), 0) << "a win message at the start";
}

// Enabled buttons have black captions; greyed ones have a caption of another colour, with no
// black in it. The caption is looked for inside the button's bevel.
struct ButtonLook {
  expected::ButtonPlace button;
  bool enabled;
};

int InkInCaption(const Frame& frame, const Box& button, bool (*ink)(Rgb)) {
  return frame.Count(button.Inset(4), ink);
}

int CaptionPixels(const Frame& frame, const Box& button) {
  const Rgb face = frame.At(button.Inset(4).TopLeft());
  return frame.Count(button.Inset(4), [face](Rgb c) { return c != face; });
}

TEST_F(StartScreen, GreysOnlyTheTwoSolutionCommands) {
  const ButtonLook looks[] = {
      {expected::ResetButton, true},  {expected::HarderButton, true},
      {expected::EasierButton, true}, {expected::SolutionButton, false},
      {expected::StepButton, false},
  };
  for (const ButtonLook& look : looks) {
    SCOPED_TRACE(look.button.caption);
    const Box& box = look.button.box;
    EXPECT_GT(CaptionPixels(StartFrame(), box), 30) << "no caption drawn";
    if (look.enabled) {
      EXPECT_GT(InkInCaption(StartFrame(), box, IsDarkInk), 30) << "caption not black";
    } else {
      EXPECT_EQ(InkInCaption(StartFrame(), box, IsDarkInk), 0) << "caption not greyed";
    }
  }
}

TEST_F(StartScreen, IgnoresClicksOnTheGreyedCommands) {
  player::ClickButton(Game(), expected::SolutionButton);
  player::ClickButton(Game(), expected::StepButton);
  // A move counted afterwards shows both clicks have been handled; had either command run,
  // the discs would have moved and the click on a disc would not count.
  const Stacks start = StartingStacks(expected::StartDiscs);
  player::ClickTopDisc(Game(), start, 1);
  const Image zero = CounterPicture(StartFrame());
  const Frame after = Game().WaitFor([&](const Frame& f) { return CounterPicture(f) != zero; });
  EXPECT_NE(CounterPicture(after), zero) << "the click on the disc was not counted";
  EXPECT_EQ(BoardProblems(after, start), "");
  EXPECT_EQ(CounterPicture(after),
            player::CounterAfterMoves(Game(), zero, expected::StartDiscs, 1));
}

}  // namespace
}  // namespace wintest
