// The pixel checks themselves, on pictures painted here: a right board passes, and each kind
// of wrong board a game could show fails. Needs no display.
#include <gtest/gtest.h>

#include "tests/window/board_picture.h"
#include "tests/window/expected_layout.h"

namespace wintest {
namespace {

// The background is neither black, lime nor yellow, so the checks treat it as clear.
constexpr Rgb Face{192, 192, 192};
// Shapes are given in client pixels and painted shifted by this offset. Picture hands the same
// offset to Frame, so the checks read them back at client positions.
constexpr Point Origin{3, 20};

class Canvas {
 public:
  // The picture is stored row-major, 640 by 460, all background to start with.
  Canvas() : pixels_(static_cast<std::size_t>(Area().width * Area().height), Face) {}
  static Box Area() { return {0, 0, 640, 460}; }

  void Outlined(const Box& client, Rgb fill) {
    const Box b = client.Offset(Origin);
    for (int y = b.top; y < b.Bottom(); ++y) {
      for (int x = b.left; x < b.Right(); ++x) {
        const bool edge = x == b.left || x == b.Right() - 1 || y == b.top || y == b.Bottom() - 1;
        Set({x, y}, edge ? colour::Black : fill);
      }
    }
  }
  void Set(Point screen, Rgb c) {
    pixels_[static_cast<std::size_t>(screen.y * Area().width + screen.x)] = c;
  }
  // discShift moves every disc together, and shiftedPeg moves one peg a pixel to the right; 0
  // moves none.
  void Board(const Stacks& stacks, Point discShift = {}, int shiftedPeg = 0) {
    for (int peg = 1; peg <= 3; ++peg) {
      // Pegs are painted first so that discs cover their lower parts, as on a real board.
      Outlined(expected::PegBox(peg - 1).Offset({peg == shiftedPeg ? 1 : 0, 0}), colour::Lime);
    }
    for (int peg = 1; peg <= 3; ++peg) {
      for (std::size_t slot = 0; slot < stacks.Peg(peg).size(); ++slot) {
        Outlined(DiscBox(peg, static_cast<int>(slot), stacks.Peg(peg)[slot]).Offset(discShift),
                 colour::Yellow);
      }
    }
  }
  Frame Picture() const { return Frame(Image(Area(), pixels_), Origin); }

 private:
  std::vector<Rgb> pixels_;
};

// Four discs after two moves: peg 1 keeps two, and pegs 2 and 3 get one each, so every peg is in
// use.
Stacks MidGame() {
  Stacks stacks = StartingStacks(4);
  Apply(stacks, {1, 2});
  Apply(stacks, {1, 3});
  return stacks;
}

TEST(BoardPicture, AcceptsTheBoardItDescribes) {
  for (const Stacks& stacks : {StartingStacks(4), StartingStacks(8), MidGame()}) {
    Canvas canvas;
    canvas.Board(stacks);
    EXPECT_EQ(BoardProblems(canvas.Picture(), stacks), "") << Describe(stacks);
  }
}

TEST(BoardPicture, RejectsAnEmptyWindow) {
  EXPECT_NE(BoardProblems(Canvas().Picture(), StartingStacks(4)), "");
}

TEST(BoardPicture, RejectsOtherStacks) {
  Canvas canvas;
  canvas.Board(MidGame());
  const Frame picture = canvas.Picture();
  Stacks swapped = MidGame();
  // Swapping keeps the same discs and yellow area but puts them on the wrong pegs, so only the
  // per-disc placement can fail it.
  std::swap(swapped.Peg(2), swapped.Peg(3));
  for (const Stacks& other : {StartingStacks(4), StartingStacks(3), swapped}) {
    EXPECT_NE(BoardProblems(picture, other), "") << Describe(other);
  }
}

TEST(BoardPicture, RejectsDiscsOnePixelOff) {
  // Edges are checked to the pixel, so a one-pixel shift in any direction must fail.
  for (const Point shift : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}}) {
    Canvas canvas;
    canvas.Board(MidGame(), shift);
    EXPECT_NE(BoardProblems(canvas.Picture(), MidGame()), "") << Describe(shift);
  }
}

TEST(BoardPicture, RejectsAPegOnePixelOff) {
  for (int peg = 1; peg <= 3; ++peg) {
    Canvas canvas;
    canvas.Board(MidGame(), {}, peg);
    EXPECT_NE(BoardProblems(canvas.Picture(), MidGame()), "") << "peg " << peg;
  }
}

TEST(BoardPicture, RejectsAFloatingDiscAndAMissingOutline) {
  Canvas floating;
  floating.Board(StartingStacks(4));
  // Adds a disc-like shape that the stacks do not account for.
  floating.Outlined({250, 100, 70, expected::DiscHeight}, colour::Yellow);
  EXPECT_NE(BoardProblems(floating.Picture(), StartingStacks(4)), "");

  Canvas unoutlined;
  unoutlined.Board(StartingStacks(4));
  const Box top = TopDiscBox(StartingStacks(4), 1).Offset(Origin);
  // A single yellow pixel on the top disc's left outline, five rows down, breaks the outline.
  unoutlined.Set({top.left, top.top + 5}, colour::Yellow);
  EXPECT_NE(BoardProblems(unoutlined.Picture(), StartingStacks(4)), "");
}

}  // namespace
}  // namespace wintest
