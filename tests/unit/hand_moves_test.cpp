/*
 * Drives the game's disc dragging by hand on a headless form, through the same pointer router a
 * window would feed. Each test gets a fresh HeadlessGame; BoardInspector reads pegs, discs, the
 * move count and any broken board rule, while Player turns a move or drag into a press, motions
 * and a release. Tests that loop over cases click Button1 first so that each case starts from a
 * reset board. Most cases end by checking that BrokenInvariant returns an empty string.
 */
#include <gtest/gtest.h>

#include "tests/support/board_inspector.h"
#include "tests/support/headless.h"
#include "tests/support/play.h"

namespace {

// The 15 moves that solve four discs.
const std::pair<int, int> kFourDiscSolution[] = {{1, 2}, {1, 3}, {2, 3}, {1, 2}, {3, 1},
                                                 {3, 2}, {1, 2}, {1, 3}, {2, 3}, {2, 1},
                                                 {3, 1}, {2, 3}, {1, 2}, {1, 3}, {2, 3}};

// Members are built in declaration order, so game must come before form, which binds into it, and
// form before board and player, which are handed that form.
class HandMoves : public ::testing::Test {
 protected:
  HeadlessGame game;
  TForm1& form = *game.form;
  BoardInspector board{form};
  Player player{form};
};

// Each zone excludes both of its ends: peg 1 takes centres 1 to 79, peg 2 takes 161 to 239 and peg
// 3 takes 321 to 399. A centre outside every zone sends the disc back to the peg it came from, and
// the move still counts.
TEST_F(HandMoves, DropZonesAreStrictAroundEachPegsLeftEdge) {
  struct Case {
    int fromPeg;  // where the dragged disc (the smallest) stands before the drop
    int centre;   // where its centre is released
    int expectedPeg;
  };
  const Case cases[] = {
      // peg 1's zone, tried with a disc that came from peg 2
      {2, 0, 2},
      {2, 1, 1},
      {2, 79, 1},
      {2, 80, 2},
      // pegs 2 and 3, from peg 1
      {1, 160, 1},
      {1, 161, 2},
      {1, 239, 2},
      {1, 240, 1},
      {1, 320, 1},
      {1, 321, 3},
      {1, 399, 3},
      {1, 400, 1},
      // between the zones and far outside the window
      {1, 120, 1},
      {1, 280, 1},
      {1, -500, 1},
      {1, 5000, 1},
  };
  for (const Case& c : cases) {
    form.Button1->Click();
    // A disc can only leave peg 2 if one stands there, so the smallest is moved there first;
    // movesBefore is read after this move.
    if (c.fromPeg == 2) player.Move(1, 2);
    forms::Shape& disc = player.TopDisc(c.fromPeg);
    const int movesBefore = board.MoveCount();
    // The horizontal shift puts the disc's centre on c.centre. The smallest disc starts at Left 17
    // and is 70 wide, so its centre is 52, and a centre of 161 needs a shift of 109. The 40 pixels
    // upward lift it off its stack.
    player.Drag(disc, c.centre - (disc.Left() + disc.Width() / 2), -40);
    EXPECT_EQ(board.PegOfDisc(disc), c.expectedPeg) << "centre " << c.centre;
    EXPECT_EQ(board.MoveCount(), movesBefore + 1) << "centre " << c.centre;
    EXPECT_EQ(board.BrokenInvariant(), "") << "centre " << c.centre;
  }
}

// A refused drop puts the disc back exactly where it stood, yet the counter and Label2 still go up
// by one.
TEST_F(HandMoves, RefusedDropsGoHomeAndStillCount) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> setup;
    int from, to;
  };
  const Case cases[] = {
      {"back on its own peg", {}, 1, 1},
      {"onto a narrower disc", {{1, 3}}, 1, 3},
  };
  for (const Case& c : cases) {
    form.Button1->Click();
    for (auto [from, to] : c.setup) player.Move(from, to);
    forms::Shape& disc = player.TopDisc(c.from);
    const int left = disc.Left(), top = disc.Top(), moves = board.MoveCount();
    player.Move(c.from, c.to);
    EXPECT_EQ(disc.Left(), left) << c.what;
    EXPECT_EQ(disc.Top(), top) << c.what;
    EXPECT_EQ(board.MoveCount(), moves + 1) << c.what;
    EXPECT_EQ(form.Label2->Caption(), std::to_string(moves + 1)) << c.what;
    EXPECT_EQ(board.BrokenInvariant(), "") << c.what;
  }
}

// These checks show an empty peg's stack top at 201, with each disc raising it by 17. The dropped
// disc's Top becomes peg 2's new stack top.
TEST_F(HandMoves, LegalDropsLandCentredOnTheNewTopLine) {
  player.Move(1, 3);  // 70 onto the empty peg 3
  player.Move(1, 2);  // 80 onto the empty peg 2
  player.Move(3, 2);  // 70 onto the wider 80
  forms::Shape& smallest = board.Disc(3);
  EXPECT_EQ(smallest.Left(), 200 - 35 + 12);
  EXPECT_EQ(smallest.Top(), 201 - 2 * 17);
  EXPECT_EQ(board.StackTop(2), 201 - 2 * 17);
  EXPECT_EQ(board.StackTop(3), 201);
  EXPECT_EQ(board.MoveCount(), 3);
  EXPECT_EQ(board.BrokenInvariant(), "");
}

// A press and release without motion counts a move and leaves the disc at its starting place,
// 17,133.
TEST_F(HandMoves, AClickWithoutMovingCountsOne) {
  forms::Shape& top = player.TopDisc(1);
  player.Drag(top, 0, 0);
  EXPECT_EQ(board.MoveCount(), 1);
  EXPECT_EQ(form.Label2->Caption(), "1");
  EXPECT_EQ(top.Left(), 17);
  EXPECT_EQ(top.Top(), 133);
  EXPECT_EQ(board.BrokenInvariant(), "");
}

// The press grabs the disc 30 right and 8 down from its corner, and that offset is kept through
// every motion. The last motion leaves Left at 170, so the centre is 205, inside peg 2's zone.
TEST_F(HandMoves, TheGrabbedPointStaysUnderThePointer) {
  forms::Shape& top = player.TopDisc(1);
  auto& pointer = form.Pointer();
  pointer.Press(forms::MouseButton::Left, 0, top.Left() + 30, top.Top() + 8);
  pointer.Move(forms::shift::Left, 250, 40);
  EXPECT_EQ(top.Left(), 250 - 30);
  EXPECT_EQ(top.Top(), 40 - 8);
  pointer.Move(forms::shift::Left, 200, 45);
  EXPECT_EQ(top.Left(), 200 - 30);
  EXPECT_EQ(top.Top(), 45 - 8);
  pointer.Release(forms::MouseButton::Left, 0, 200, 45);
  EXPECT_EQ(board.PegOfDisc(top), 2);
}

// stuckTop is read after the first motion, so the test does not depend on where that motion leaves
// the disc. Only the long sideways motion that follows must leave it still. On release the disc
// returns to its own line, and the press still counts one move.
TEST_F(HandMoves, HeldBackDiscsDoNotFollowThePointer) {
  struct Case {
    const char* what;
    int disc;     // index of the pressed disc
    int firstDy;  // first motion, then a long one sideways
  };
  const Case cases[] = {
      {"a covered disc", 0, -30},
      {"the top disc pushed one pixel below its line", 3, 1},
  };
  for (const Case& c : cases) {
    form.Button1->Click();
    forms::Shape& disc = board.Disc(c.disc);
    const int left = disc.Left(), top = disc.Top();
    const int x = left + 1, y = top + 1;
    auto& pointer = form.Pointer();
    pointer.Press(forms::MouseButton::Left, 0, x, y);
    pointer.Move(forms::shift::Left, x, y + c.firstDy);
    const int stuckTop = disc.Top();
    pointer.Move(forms::shift::Left, x + 320, y - 80);
    EXPECT_EQ(disc.Left(), left) << c.what;
    EXPECT_EQ(disc.Top(), stuckTop) << c.what;
    pointer.Release(forms::MouseButton::Left, 0, x + 320, y - 80);
    EXPECT_EQ(disc.Top(), top) << c.what;
    EXPECT_EQ(board.MoveCount(), 1) << c.what;
    EXPECT_EQ(board.BrokenInvariant(), "") << c.what;
  }
}

// The message must stay empty before each of the 15 moves. It goes away as soon as a disc leaves
// peg 3 and comes back when the stack is whole again.
TEST_F(HandMoves, FifteenMovesWinAndLeavingPegThreeClearsTheMessage) {
  for (std::size_t i = 0; i < std::size(kFourDiscSolution); ++i) {
    EXPECT_EQ(form.Label1->Caption(), "") << "before move " << i + 1;
    player.Move(kFourDiscSolution[i].first, kFourDiscSolution[i].second);
  }
  EXPECT_EQ(board.Peg(3).count, 4);
  EXPECT_EQ(form.Label2->Caption(), "15");
  EXPECT_EQ(form.Label1->Caption(), "GAGNE!!!!!&####");
  player.Move(3, 1);
  EXPECT_EQ(form.Label1->Caption(), "");
  player.Move(1, 3);
  EXPECT_EQ(form.Label1->Caption(), "GAGNE!!!!!&####");
  EXPECT_EQ(form.Label2->Caption(), "17");
}

// The press and release without motion costs one move, so the 15-move solution ends at 16.
TEST_F(HandMoves, ARefusedReleaseStillCountsTowardsTheScore) {
  player.Drag(player.TopDisc(1), 0, 0);
  for (auto [from, to] : kFourDiscSolution) player.Move(from, to);
  EXPECT_EQ(form.Label1->Caption(), "GAGNE!!!!!&####");
  EXPECT_EQ(form.Label2->Caption(), "16");
}

// The grab is 10 pixels in, so the release puts the centre at 17 + 35 + 320 = 372, inside peg 3's
// zone, even though no motion came before it.
TEST_F(HandMoves, AQuickDragWhoseMotionWasMergedAwayStillLands) {
  // The window system may hand over the release without the motion before it.
  forms::Shape& top = player.TopDisc(1);
  auto& pointer = form.Pointer();
  pointer.Press(forms::MouseButton::Left, 0, top.Left() + 10, top.Top() + 5);
  pointer.Release(forms::MouseButton::Left, 0, top.Left() + 10 + 320, top.Top() + 5 - 60);
  EXPECT_EQ(board.PegOfDisc(top), 3);
  EXPECT_EQ(board.MoveCount(), 1);
  EXPECT_EQ(board.BrokenInvariant(), "");
}

// The press at 20,135 lands on the top disc. The final release at 350 leaves Left at 347, so the
// centre is 382 and the disc goes to peg 3.
TEST_F(HandMoves, OnlyTheCapturingButtonsReleaseEndsTheDrag) {
  forms::Shape& top = player.TopDisc(1);
  auto& pointer = form.Pointer();
  pointer.Press(forms::MouseButton::Left, 0, 20, 135);
  pointer.Move(forms::shift::Left, 340, 60);
  pointer.Press(forms::MouseButton::Right, 0, 340, 60);
  pointer.Release(forms::MouseButton::Right, 0, 340, 60);
  EXPECT_EQ(board.MoveCount(), 0);
  EXPECT_TRUE(board.Dragging());
  pointer.Move(forms::shift::Left, 350, 60);
  pointer.Release(forms::MouseButton::Left, 0, 350, 60);
  EXPECT_EQ(board.PegOfDisc(top), 3);
  EXPECT_EQ(board.MoveCount(), 1);
  EXPECT_EQ(board.BrokenInvariant(), "");
}

// Each interrupt must leave no capture and no drag, so the release that follows is lost. The disc
// count shows which command ran: harder adds a disc and easier removes one.
TEST_F(HandMoves, CommandsAndLostCapturesEndADragAsAReleaseWould) {
  struct Case {
    const char* what;
    std::function<void()> interrupt;
    int expectedDiscs;
  };
  const Case cases[] = {
      {"reset", [&] { form.Button1->Click(); }, 4},
      {"harder", [&] { form.Button2->Click(); }, 5},
      {"easier", [&] { form.Button3->Click(); }, 3},
      {"solution", [&] { form.Button4->Click(); }, 4},
      {"step", [&] { form.Button5->Click(); }, 4},
      {"about", [&] { form.About1->Click(); }, 4},
      {"capture lost", [&] { form.Pointer().CancelCapture(); }, 4},
      {"window hidden", [&] { form.Hide(); }, 4},
  };
  for (const Case& c : cases) {
    form.Button1->Click();
    while (board.DiscCount() > 4) form.Button3->Click();
    while (board.DiscCount() < 4) form.Button2->Click();
    // The solution and step buttons are enabled by hand so that their clicks take effect in these
    // cases.
    form.Button4->SetEnabled(true);
    form.Button5->SetEnabled(true);
    auto& pointer = form.Pointer();
    pointer.Press(forms::MouseButton::Left, 0, 20, 135);
    pointer.Move(forms::shift::Left, 340, 60);
    c.interrupt();
    EXPECT_EQ(pointer.Captured(), nullptr) << c.what;
    EXPECT_FALSE(board.Dragging()) << c.what;
    // The late release of the button finds nothing to deliver to.
    pointer.Release(forms::MouseButton::Left, 0, 340, 60);
    EXPECT_EQ(board.DiscCount(), c.expectedDiscs) << c.what;
    EXPECT_EQ(board.BrokenInvariant(), "") << c.what;
  }
}

// After the solution or step command, no hand move may shift a disc, change Label2 or count a
// move.
TEST_F(HandMoves, FrozenAfterSolutionAndDuringStepMode) {
  form.Button4->SetEnabled(true);
  form.Button5->SetEnabled(true);
  struct Case {
    const char* what;
    forms::Button* button;
  };
  for (const Case& c : {Case{"solution", form.Button4}, Case{"step", form.Button5}}) {
    form.Button1->Click();
    c.button->Click();
    const std::string label = form.Label2->Caption();
    std::vector<std::pair<int, int>> places;
    for (int i = 0; i < board.DiscCount(); ++i)
      places.emplace_back(board.Disc(i).Left(), board.Disc(i).Top());
    // The attempted move has to start from a peg that holds discs, so it takes peg 3 if that has
    // any and peg 2 otherwise.
    const int topPeg = board.Peg(3).count > 0 ? 3 : 2;
    player.Move(topPeg, 1);
    // This also tries a plain drag of the last disc, 170 pixels right and 30 up.
    player.Drag(board.Disc(board.DiscCount() - 1), 170, -30);
    for (int i = 0; i < board.DiscCount(); ++i) {
      EXPECT_EQ(board.Disc(i).Left(), places[static_cast<std::size_t>(i)].first) << c.what;
      EXPECT_EQ(board.Disc(i).Top(), places[static_cast<std::size_t>(i)].second) << c.what;
    }
    EXPECT_EQ(form.Label2->Caption(), label) << c.what;
    EXPECT_EQ(board.MoveCount(), 0) << c.what;
  }
}

}  // namespace
