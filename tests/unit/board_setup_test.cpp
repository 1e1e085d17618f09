/*
 * Checks the board a fresh HeadlessGame builds and how Button2, Button3 and Button1 rebuild it,
 * reading discs, pegs, labels and the move counter through a BoardInspector over the form. Each
 * test makes its own game, so nothing carries from one test to the next; only the cases inside
 * HarderAndEasierStopAtTheirLimits share a game, each starting where the one before left off.
 * Positions are in form pixels: each disc is 17 high, and disc i sits 5 further right and 17
 * higher than disc i-1, so every disc stays centred on peg 1 (disc 0 at 2, 184; disc 3 at 17,
 * 133).
 */
#include <gtest/gtest.h>

#include "tests/support/board_inspector.h"
#include "tests/support/headless.h"

namespace {

// One disc's width and top-left corner, so a whole stack can be compared field by field.
struct DiscPlace {
  int width, left, top;
};

// Reads the discs in index order, widest first, which is also bottom to top on a fresh stack.
std::vector<DiscPlace> Places(BoardInspector& board) {
  std::vector<DiscPlace> places;
  for (int i = 0; i < board.DiscCount(); ++i) {
    const forms::Shape& d = board.Disc(i);
    places.push_back({d.Width(), d.Left(), d.Top()});
  }
  return places;
}

TEST(BoardSetup, StartsWithFourDiscsStackedOnTheLeftPeg) {
  HeadlessGame game;
  BoardInspector board(*game.form);
  ASSERT_EQ(board.DiscCount(), 4);
  // Widths drop by 10 and lefts rise by 5, half of that, which keeps the centre fixed: 2 + 100/2 =
  // 17 + 70/2 = 52.
  const std::vector<DiscPlace> expected{{100, 2, 184}, {90, 7, 167}, {80, 12, 150}, {70, 17, 133}};
  const auto places = Places(board);
  ASSERT_EQ(places.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(places[i].width, expected[i].width) << "disc " << i;
    EXPECT_EQ(places[i].left, expected[i].left) << "disc " << i;
    EXPECT_EQ(places[i].top, expected[i].top) << "disc " << i;
  }
  // A peg's StackTop is the Top of its highest disc; an empty peg gives 201, which is 184 + 17,
  // one disc height below the bottom disc's top.
  EXPECT_EQ(board.StackTop(1), 133);
  EXPECT_EQ(board.StackTop(2), 201);
  EXPECT_EQ(board.StackTop(3), 201);
  EXPECT_EQ(board.Peg(1).count, 4);
  // Slot 0 of widths holds NoDiscWidth even with four discs on the peg, and on an empty peg so
  // does the slot at count.
  EXPECT_EQ(board.Peg(1).widths[0], board::NoDiscWidth);
  EXPECT_EQ(board.Peg(2).widths[board.Peg(2).count], board::NoDiscWidth);
  // Label2 shows the move counter, and Button4 and Button5 start greyed.
  EXPECT_EQ(game.form->Label2->Caption(), "0");
  EXPECT_FALSE(game.form->Button4->Enabled());
  EXPECT_FALSE(game.form->Button5->Enabled());
  EXPECT_TRUE(board.Disc(0).Visible());
  EXPECT_FALSE(game.form->Shape4->Visible());
  EXPECT_EQ(board.BrokenInvariant(), "");
}

// Every disc is built from a template, so each must share its yellow brush, 1-pixel black pen,
// height of 17 and all three mouse handlers.
TEST(BoardSetup, DiscsCopyTheTemplatesLookAndHandlers) {
  HeadlessGame game;
  BoardInspector board(*game.form);
  for (int i = 0; i < board.DiscCount(); ++i) {
    const forms::Shape& d = board.Disc(i);
    EXPECT_EQ(d.GetBrush().color, forms::colors::Yellow);
    EXPECT_EQ(d.GetPen(), (forms::Pen{forms::colors::Black, 1}));
    EXPECT_EQ(d.Height(), 17);
    EXPECT_TRUE(d.OnMouseDown && d.OnMouseMove && d.OnMouseUp);
  }
}

TEST(BoardSetup, EightDiscsEndWithTheSmallestThirtyWide) {
  HeadlessGame game;
  BoardInspector board(*game.form);
  // Ten clicks from four discs would reach fourteen, but harder stops at eight, so the last six
  // clicks change nothing.
  for (int i = 0; i < 10; ++i) game.form->Button2->Click();
  ASSERT_EQ(board.DiscCount(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(board.Disc(i).Width(), 100 - 10 * i);
    // The width-to-index rule maps every width back to its disc.
    EXPECT_EQ((board::WidestDisc - board.Disc(i).Width()) / board::WidthStep, i);
  }
  // Disc 7 follows the same steps as the others: 2 + 5 * 7 = 37 and 184 - 17 * 7 = 65, which is
  // also peg 1's StackTop.
  EXPECT_EQ(board.Disc(7).Left(), 37);
  EXPECT_EQ(board.Disc(7).Top(), 65);
  EXPECT_EQ(board.StackTop(1), 65);
  EXPECT_EQ(board.BrokenInvariant(), "");
}

TEST(BoardSetup, CentredLeftAndPegOfDisc) {
  HeadlessGame game;
  BoardInspector board(*game.form);
  forms::Shape& disc = board.Disc(0);  // 100 wide
  struct Case {
    forms::Shape* peg;
    int centredLeft;
  };
  const Case cases[] = {{game.form->Shape1, 2}, {game.form->Shape2, 162}, {game.form->Shape3, 322}};
  for (const Case& c : cases) EXPECT_EQ(board.CentredLeft(*c.peg, disc), c.centredLeft);

  struct OwnerCase {
    int left;
    int peg;
  };
  // Any Left that is not centred on peg 1 or 2 counts as peg 3.
  const OwnerCase owners[] = {{2, 1}, {162, 2}, {322, 3}, {3, 3}, {161, 3}, {-500, 3}};
  // Only an exact centred Left counts for peg 1 or 2, so 3 and 161, one pixel off, fall to peg 3.
  for (const OwnerCase& c : owners) {
    disc.SetLeft(c.left);
    EXPECT_EQ(board.PegOfDisc(disc), c.peg) << "left " << c.left;
  }
  game.form->Button1->Click();
}

TEST(BoardSetup, HarderAndEasierStopAtTheirLimits) {
  HeadlessGame game;
  BoardInspector board(*game.form);
  struct Case {
    forms::Button* TForm1::*button;
    int clicks;
    int expectedCount;
  };
  // The cases run on one game in turn: 4 + 3 = 7, +1 = 8, five more stay at 8, six easier stop at
  // 2, one more stays there, then one harder gives 3.
  const Case cases[] = {{&TForm1::Button2, 3, 7}, {&TForm1::Button2, 1, 8},
                        {&TForm1::Button2, 5, 8}, {&TForm1::Button3, 6, 2},
                        {&TForm1::Button3, 1, 2}, {&TForm1::Button2, 1, 3}};
  for (const Case& c : cases) {
    for (int i = 0; i < c.clicks; ++i) (game.form->*c.button)->Click();
    EXPECT_EQ(board.DiscCount(), c.expectedCount);
    EXPECT_EQ(board.Peg(1).count, c.expectedCount);
    EXPECT_EQ(board.BrokenInvariant(), "");
  }
}

TEST(BoardSetup, HarderAtEightAndEasierAtTwoKeepTheSameDiscsAndLabels) {
  struct Case {
    forms::Button* TForm1::*toLimit;
    forms::Button* TForm1::*beyond;
  };
  for (const Case& c :
       {Case{&TForm1::Button2, &TForm1::Button2}, Case{&TForm1::Button3, &TForm1::Button3}}) {
    HeadlessGame game;
    BoardInspector board(*game.form);
    // Six clicks from four reach the limit either way: 4 + 6 clamps at 8, and 4 - 6 clamps at 2.
    for (int i = 0; i < 6; ++i) (game.form->*c.toLimit)->Click();
    // A hand move so the counter is not at 0 and a changed label would show.
    forms::Shape& top = board.Disc(board.DiscCount() - 1);
    // A press and release on the top disc with no move between them still counts as one move, as
    // the checks below expect.
    game.form->Pointer().Press(forms::MouseButton::Left, 0, top.Left() + 1, top.Top() + 1);
    game.form->Pointer().Release(forms::MouseButton::Left, 0, top.Left() + 1, top.Top() + 1);
    const forms::Shape* before = &board.Disc(0);
    const std::size_t controls = game.form->Controls().size();
    (game.form->*c.beyond)->Click();
    // The same disc object and control count show that a click past the limit builds nothing new
    // and leaves the counter at 1.
    EXPECT_EQ(&board.Disc(0), before);
    EXPECT_EQ(game.form->Controls().size(), controls);
    EXPECT_EQ(game.form->Label2->Caption(), "1");
    EXPECT_EQ(board.MoveCount(), 1);
  }
}

TEST(BoardSetup, ResetRestacksAndKeepsCountAndSolutionButtons) {
  HeadlessGame game;
  BoardInspector board(*game.form);
  game.form->Button2->Click();  // five discs
  game.form->Button4->SetEnabled(true);
  game.form->Button5->SetEnabled(true);
  // Move the smallest disc to peg 3 by hand, then reset.
  forms::Shape& top = board.Disc(4);
  auto& pointer = game.form->Pointer();
  pointer.Press(forms::MouseButton::Left, 0, top.Left() + 5, top.Top() + 5);
  // The move goes 320 right and 100 down from the press, the distance between peg 1's and peg 3's
  // centred lefts, so the drop lands on peg 3.
  pointer.Move(0, top.Left() + 5 + 320, top.Top() + 5 + 100);
  pointer.Release(forms::MouseButton::Left, 0, top.Left() + 5, top.Top() + 5);
  ASSERT_EQ(board.Peg(3).count, 1);
  // Set by hand so the reset can be seen to clear it.
  game.form->Label1->SetCaption(board::WinMessage);

  // Button1 restacks the same five discs on peg 1 and zeroes the counter, yet leaves Button4 and
  // Button5 as they were.
  game.form->Button1->Click();
  EXPECT_EQ(board.DiscCount(), 5);
  EXPECT_EQ(board.Peg(1).count, 5);
  EXPECT_EQ(board.MoveCount(), 0);
  EXPECT_EQ(game.form->Label2->Caption(), "0");
  EXPECT_EQ(game.form->Label1->Caption(), "");
  EXPECT_TRUE(game.form->Button4->Enabled());
  EXPECT_TRUE(game.form->Button5->Enabled());
  EXPECT_EQ(board.BrokenInvariant(), "");
}

TEST(BoardSetup, RebuildKeepsAWinMessageUntilTheNextHandMove) {
  HeadlessGame game;
  BoardInspector board(*game.form);
  game.form->Label1->SetCaption(board::WinMessage);
  // Rebuilding for five discs resets the counter but not Label1; only the hand move below clears
  // it.
  game.form->Button2->Click();
  EXPECT_EQ(game.form->Label1->Caption(), board::WinMessage);
  EXPECT_EQ(game.form->Label2->Caption(), "0");
  forms::Shape& top = board.Disc(4);
  game.form->Pointer().Press(forms::MouseButton::Left, 0, top.Left() + 1, top.Top() + 1);
  game.form->Pointer().Release(forms::MouseButton::Left, 0, top.Left() + 1, top.Top() + 1);
  EXPECT_EQ(game.form->Label1->Caption(), "");
}

}  // namespace
