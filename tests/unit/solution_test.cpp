/*
 * Checks the recorded solution and how the Solution (Button4) and step (Button5) commands play it:
 * a full replay freezes the board until Button1 resets it, while step mode plays one move per
 * click. Both commands start greyed, and a press strictly inside the rules box's hidden spot
 * toggles them together; UnlockCommands makes that press. The board inspector supplies move
 * counts, peg contents and the SolutionShown and StepMode flags. A last test opens the About
 * dialog and checks that the board is untouched.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "resources/main_window_layout.h"
#include "tests/support/board_inspector.h"
#include "tests/support/headless.h"
#include "tests/support/play.h"

namespace {

namespace ui = layout::main_window;

class Solution : public ::testing::Test {
 protected:
  HeadlessGame game;
  TForm1& form = *game.form;
  BoardInspector board{form};

  // Button2 adds a disc and Button3 removes one; n must lie within MinDiscs..MaxDiscs, or a loop
  // spins once the limit refuses the click.
  void SetDiscCount(int n) {
    while (board.DiscCount() < n) form.Button2->Click();
    while (board.DiscCount() > n) form.Button3->Click();
  }
  // Calls the memo's mouse-down handler directly, left button and no shift, as a press on the
  // rules box.
  void PressMemo(int x, int y) {
    form.Memo1->OnMouseDown(*form.Memo1, forms::MouseButton::Left, 0, x, y);
  }
  // One pixel in from the corner, since only presses strictly inside the spot toggle.
  void UnlockCommands() { PressMemo(ui::HiddenSpot.left + 1, ui::HiddenSpot.top + 1); }
};

TEST_F(Solution, RecordedMovesAreShortestAndLegalForEveryDiscCount) {
  for (int n = board::MinDiscs; n <= board::MaxDiscs; ++n) {
    SetDiscCount(n);
    board.RecordSolution();
    // A shortest solution has 2^n - 1 moves, e.g. 7 for three discs; its first move goes to peg 3
    // for an odd count and to peg 2 for an even one.
    ASSERT_EQ(board.SolutionLength(), (1 << n) - 1) << n << " discs";
    EXPECT_EQ(board.RecordedMove(1).from, 1);
    EXPECT_EQ(board.RecordedMove(1).to, n % 2 == 1 ? 3 : 2) << n << " discs";
    // Replay on a plain model of three stacks of disc sizes.
    std::array<std::vector<int>, 4> pegs;
    for (int size = n; size >= 1; --size) pegs[1].push_back(size);
    for (int k = 1; k <= board.SolutionLength(); ++k) {
      const SolutionMove m = board.RecordedMove(k);
      ASSERT_TRUE(m.from >= 1 && m.from <= 3 && m.to >= 1 && m.to <= 3 && m.from != m.to);
      ASSERT_FALSE(pegs[m.from].empty()) << "move " << k << " takes from an empty peg";
      const int size = pegs[m.from].back();
      ASSERT_TRUE(pegs[m.to].empty() || pegs[m.to].back() > size)
          << "move " << k << " puts a wider disc on a narrower one";
      pegs[m.from].pop_back();
      pegs[m.to].push_back(size);
    }
    EXPECT_EQ(pegs[3].size(), static_cast<std::size_t>(n));
  }
}

TEST_F(Solution, FullReplayEndsOnPegThreeWithTheStarLabel) {
  UnlockCommands();
  for (int n = board::MinDiscs; n <= board::MaxDiscs; ++n) {
    SetDiscCount(n);
    Player(form).Move(1, 3);  // a hand move first: the replay starts from a fresh board
    // Zeroed so repaints counts the replay alone, one per move; replayed moves leave the move
    // count at 0, and the caption carries a star.
    game.platform->repaints = 0;
    form.Button4->Click();
    const int moves = (1 << n) - 1;
    EXPECT_EQ(game.platform->repaints, moves) << n << " discs";
    EXPECT_EQ(form.Label2->Caption(), std::to_string(moves) + "*");
    EXPECT_EQ(board.Peg(3).count, n);
    EXPECT_EQ(board.MoveCount(), 0);
    EXPECT_EQ(form.Label1->Caption(), "");
    for (int i = 0; i < n; ++i) EXPECT_EQ(board.PegOfDisc(board.Disc(i)), 3);
    EXPECT_EQ(board.BrokenInvariant(), "") << n << " discs";
    EXPECT_TRUE(board::SolutionShown);
  }
}

TEST_F(Solution, DiscsStayFrozenAfterTheReplayUntilReset) {
  UnlockCommands();
  form.Button4->Click();
  form.Button2->Click();  // harder keeps the freeze
  ASSERT_EQ(board.DiscCount(), 5);
  // With five discs index 4 is the narrowest, the top of peg 1; the same drag lands it on peg 3
  // only after Button1 lifts the freeze.
  forms::Shape& top = board.Disc(4);
  Player(form).Drag(top, 320, -50);
  EXPECT_EQ(board.PegOfDisc(top), 1);
  EXPECT_EQ(board.MoveCount(), 0);
  form.Button1->Click();
  Player(form).Drag(top, 320, -50);
  EXPECT_EQ(board.PegOfDisc(top), 3);
  EXPECT_EQ(board.MoveCount(), 1);
}

TEST_F(Solution, StepModePlaysOneMovePerClickWithoutAReplay) {
  UnlockCommands();
  struct Case {
    int discs;
    int smallestPegAfterFirst;
  };
  // With four discs the first step sends the narrowest disc to peg 2, with three to peg 3; a step
  // repaints nothing.
  for (const Case& c : {Case{4, 2}, Case{3, 3}}) {
    form.Button1->Click();
    SetDiscCount(c.discs);
    game.platform->repaints = 0;
    form.Button5->Click();
    EXPECT_EQ(game.platform->repaints, 0);
    EXPECT_EQ(form.Label2->Caption(), "1*");
    EXPECT_EQ(board.Peg(1).count, c.discs - 1);
    EXPECT_EQ(board.PegOfDisc(board.Disc(c.discs - 1)), c.smallestPegAfterFirst);
    EXPECT_EQ(board.BrokenInvariant(), "");
    EXPECT_TRUE(board::StepMode);
    EXPECT_FALSE(board::SolutionShown);
  }
}

TEST_F(Solution, StepModeStopsAfterTheLastMoveAndResetStartsOver) {
  UnlockCommands();
  for (int click = 1; click <= 15; ++click) form.Button5->Click();
  EXPECT_EQ(form.Label2->Caption(), "15*");
  EXPECT_EQ(board.Peg(3).count, 4);
  // A sixteenth click is past the last of 15 steps and changes nothing; no win message is set by
  // steps.
  form.Button5->Click();
  EXPECT_EQ(form.Label2->Caption(), "15*");
  EXPECT_EQ(board.Peg(3).count, 4);
  EXPECT_EQ(board.BrokenInvariant(), "");
  EXPECT_EQ(form.Label1->Caption(), "");

  form.Button1->Click();
  EXPECT_FALSE(board::StepMode);
  // After reset a hand move puts disc 3 on peg 3; the next step starts from a fresh board, so peg
  // 1 holds 3 and peg 2 the narrowest.
  Player(form).Move(1, 3);
  EXPECT_EQ(board.MoveCount(), 1);
  form.Button5->Click();
  EXPECT_EQ(form.Label2->Caption(), "1*");
  EXPECT_EQ(board.Peg(1).count, 3);
  EXPECT_EQ(board.Peg(2).count, 1);
}

TEST_F(Solution, SolutionDuringStepModeAndStepAfterSolution) {
  UnlockCommands();
  form.Button5->Click();
  form.Button5->Click();
  // Solution replaces step mode and shows all 15 moves; a step afterwards ends the solution and
  // restarts at step 1.
  form.Button4->Click();
  EXPECT_FALSE(board::StepMode);
  EXPECT_TRUE(board::SolutionShown);
  EXPECT_EQ(form.Label2->Caption(), "15*");
  form.Button5->Click();
  EXPECT_TRUE(board::StepMode);
  EXPECT_FALSE(board::SolutionShown);
  EXPECT_EQ(form.Label2->Caption(), "1*");
  EXPECT_EQ(board.BrokenInvariant(), "");
}

TEST_F(Solution, TheHiddenSpotTogglesBothCommandsOnlyStrictlyInside) {
  struct Case {
    int x, y;
    bool toggles;
  };
  const auto s = ui::HiddenSpot;
  const Case cases[] = {
      {s.left + 1, s.top + 1, true},      {s.right - 1, s.bottom - 1, true},
      {s.left, s.top + 1, false},         {s.right, s.top + 1, false},
      {s.left + 1, s.top, false},         {s.left + 1, s.bottom, false},
      {(s.left + s.right) / 2, 5, false}, {5, 5, false},
  };
  // Toggles carry from case to case, so the state is read before each press and the expected one
  // is before XOR toggles; presses on the spot's edges or outside it change nothing.
  for (const Case& c : cases) {
    const bool before = form.Button4->Enabled();
    ASSERT_EQ(form.Button5->Enabled(), before);
    PressMemo(c.x, c.y);
    EXPECT_EQ(form.Button4->Enabled(), before != c.toggles) << c.x << "," << c.y;
    EXPECT_EQ(form.Button5->Enabled(), before != c.toggles) << c.x << "," << c.y;
  }
}

// The spot must hold at least one pixel strictly inside it and fit within the box's client area.
TEST_F(Solution, TheHiddenSpotLiesInsideTheRulesBox) {
  const auto s = ui::HiddenSpot;
  EXPECT_LT(s.left + 1, s.right);
  EXPECT_LT(s.top + 1, s.bottom);
  EXPECT_GE(s.left, 0);
  EXPECT_GE(s.top, 0);
  // The box's client area is its size less a two-pixel border on each side.
  EXPECT_LE(s.right, ui::Memo1.bounds.width - 4);
  EXPECT_LE(s.bottom, ui::Memo1.bounds.height - 4);
}

TEST_F(Solution, GreyedCommandsDoNothing) {
  ASSERT_FALSE(form.Button4->Enabled());
  form.Button4->Click();
  form.Button5->Click();
  EXPECT_FALSE(board::SolutionShown);
  EXPECT_FALSE(board::StepMode);
  EXPECT_EQ(form.Label2->Caption(), "0");
  UnlockCommands();
  // Step mode starts here; greying the commands again leaves it on.
  form.Button5->Click();
  PressMemo(ui::HiddenSpot.left + 1, ui::HiddenSpot.top + 1);  // greys them again
  EXPECT_FALSE(form.Button5->Enabled());
  EXPECT_TRUE(board::StepMode);  // greying does not end step mode
}

TEST(About, ShowingTheDialogChangesNothingOnTheBoard) {
  HeadlessGame game;
  BoardInspector board(*game.form);
  Player(*game.form).Move(1, 3);
  bool shown = false;
  // Records whether the About dialog was the one shown and closes it with OK, so the click returns
  // and the result is mrOk.
  game.platform->whileModal = [&](forms::Form& dialog) {
    shown = &dialog == game.about;
    game.about->OKButton->Click();
  };
  game.form->About1->Click();
  EXPECT_TRUE(shown);
  EXPECT_EQ(game.about->GetModalResult(), forms::mrOk);
  EXPECT_EQ(board.MoveCount(), 1);
  EXPECT_EQ(board.Peg(3).count, 1);
  EXPECT_EQ(board.BrokenInvariant(), "");
  EXPECT_EQ(game.about->Version->Caption(), "Version :   1.01    (mai 1999)");
  EXPECT_EQ(game.about->ProductName->Caption(), "Produit: Brisaque");
  EXPECT_TRUE(game.about->OKButton->Default);
}

}  // namespace
