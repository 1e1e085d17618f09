// The box of rules: read-only text that can take the focus (and the caret) from a press.
#include <gtest/gtest.h>

#include "tests/window/board_picture.h"
#include "tests/window/expected_layout.h"
#include "tests/window/game_test.h"
#include "tests/window/player.h"

namespace wintest {
namespace {

using RulesBox = GameTest;

// Keys typed into the box change nothing in it. The presses on the hidden spot around the
// typing place the caret at the same place each time (the end of the last line, left of and
// above the spot), and their visible toggle shows that the keys before them have been handled.
// They are made at opposite corners of the spot, too far apart to make a double click, which
// would select a word.
TEST_F(RulesBox, IgnoresTyping) {
  const auto& spot = expected::HiddenSpot;
  const Point first{spot.left + 2, spot.top + 2}, second{spot.right - 2, spot.bottom - 2};
  player::PressInRules(Game(), first);
  const Frame focused = Game().WaitFor(SolutionCaptionBlack);
  ASSERT_TRUE(SolutionCaptionBlack(focused));
  const Image before = focused.Crop(expected::RulesMemo);
  for (const Key key : {Key::Space, Key::Return, Key::Space}) Game().TapKey(key);
  player::PressInRules(Game(), second);
  // A blinking caret (the Windows edit control's) shows in some frames and not in others: the
  // box is unchanged if it looks as before in one of the frames after the press.
  const Frame after = Game().WaitFor([&](const Frame& f) {
    return !SolutionCaptionBlack(f) && f.Crop(expected::RulesMemo) == before;
  });
  ASSERT_FALSE(SolutionCaptionBlack(after));
  const Image typed = after.Crop(expected::RulesMemo);
  EXPECT_EQ(DifferingPixels(typed, before), 0)
      << "the text changed within " << Describe(DifferenceBounds(typed, before)) << " (screen)";
}

// A quick click on a command that rebuilds the discs, while the box has the focus: the box
// loses its caret and must otherwise look as it did at the start. Several rounds, because the
// fault this catches came and went with the timing: about half the rounds left the box without
// its frame and most of its lines when the canvas and the box were painted in the same flush.
TEST_F(RulesBox, StaysWholeWhenACommandTakesTheFocusFromIt) {
  const Image start = StartFrame().Crop(expected::RulesMemo);
  const expected::ButtonPlace* commands[] = {&expected::HarderButton, &expected::EasierButton};
  int discs = expected::StartDiscs;
  for (int round = 1; round <= 4; ++round) {
    for (const expected::ButtonPlace* command : commands) {
      SCOPED_TRACE("round " + std::to_string(round) + ", " + command->caption);
      player::PressInRules(Game(), {300, 140});
      const Frame focused =
          Game().WaitFor([&](const Frame& f) { return f.Crop(expected::RulesMemo) != start; });
      ASSERT_NE(focused.Crop(expected::RulesMemo), start) << "no caret in the box";

      Game().Screen().QuickClick(command->box.Centre() + Game().ClientOrigin(), 1);
      discs += command == &expected::HarderButton ? 1 : -1;
      const Stacks stacks = StartingStacks(discs);
      const auto whole = [&](const Frame& f) {
        return ShowsBoard(f, stacks) && f.Crop(expected::RulesMemo) == start;
      };
      const Frame after = Game().WaitFor(whole);
      ASSERT_EQ(BoardProblems(after, stacks), "");
      const Image box = after.Crop(expected::RulesMemo);
      if (box != start) Game().SaveScreenshot("half-painted");
      ASSERT_EQ(DifferingPixels(box, start), 0)
          << "the box is drawn differently within " << Describe(DifferenceBounds(box, start))
          << " (screen)";
    }
  }
}

}  // namespace
}  // namespace wintest
