// The game on a desktop scaled twice over (192 dpi: Xft.dpi for the Linux game, Wine's LogPixels
// for the Windows one): everything shown twice as large, every rule of play the same in logical
// pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/window/board_picture.h"
#include "tests/window/expected_layout.h"
#include "tests/window/game_test.h"
#include "tests/window/harness/run_config.h"
#include "tests/window/player.h"

namespace wintest {
namespace {

constexpr int DoubleDpi = 192;
constexpr int Double = 2;

class HiDpi : public GameTest {
 protected:
  SessionOptions Options() const override { return {.xftDpi = DoubleDpi, .scale = Double}; }
  void SetUp() override {
    if (const std::string why = CurrentRunConfig().WhyNoDpi(); !why.empty()) GTEST_SKIP() << why;
    GameTest::SetUp();
  }
};

// How many screen pixels from `start` on, going right, match.
int RunFrom(const Image& screen, Point start, bool (*match)(Rgb)) {
  int length = 0;
  while (screen.Area().Contains(start + Point{length, 0}) &&
         match(screen.At(start + Point{length, 0}))) {
    ++length;
  }
  return length;
}

bool IsPegColour(Rgb c) {
  return IsBlack(c) || IsLime(c);
}
bool IsDiscColour(Rgb c) {
  return IsBlack(c) || IsYellow(c);
}

// How many client pixels of the area are not one colour over their whole block of screen
// pixels, and the first of them.
int CountBrokenBlocks(const Frame& frame, const Box& client, Point* first) {
  int broken = 0;
  for (int y = client.top; y < client.Bottom(); ++y) {
    for (int x = client.left; x < client.Right(); ++x) {
      const Box block = frame.ToScreen(Box{x, y, 1, 1});
      const Rgb colour = frame.At({x, y});
      if (frame.Screen().Count(block, [colour](Rgb c) { return c == colour; }) ==
          block.width * block.height) {
        continue;
      }
      if (broken++ == 0) *first = {x, y};
    }
  }
  return broken;
}

// Every client pixel of the area is one colour over its whole block of screen pixels: nothing
// in it is drawn at the unscaled size.
std::string BrokenBlocks(const Frame& frame, const Box& client) {
  Point first;
  const int broken = CountBrokenBlocks(frame, client, &first);
  if (broken == 0) return "";
  return std::to_string(broken) + " client pixels are not whole blocks, the first at " +
         Describe(first);
}

TEST_F(HiDpi, StartScreenIsTheBoardDrawnTwiceAsLarge) {
  const Frame& start = StartFrame();
  // Read a client pixel per block at the doubled positions: the board of the unscaled game.
  EXPECT_EQ(BoardProblems(start, StartingStacks(expected::StartDiscs)), "");
  EXPECT_EQ(BrokenBlocks(start, expected::BoardArea), "");

  // And measured on the screen itself: outlines two pixels wide, every shape twice its width.
  struct Shape {
    std::string what;
    Box client;
    bool (*colour)(Rgb);
    int screenWidth;
  };
  std::vector<Shape> shapes;
  for (int peg = 0; peg < 3; ++peg) {
    shapes.push_back({"peg " + std::to_string(peg + 1), expected::PegBox(peg), IsPegColour, 50});
  }
  const int widths[] = {100, 90, 80, 70};
  for (int slot = 0; slot < 4; ++slot) {
    shapes.push_back({"disc " + std::to_string(widths[slot]), DiscBox(1, slot, widths[slot]),
                      IsDiscColour, 200 - 20 * slot});
  }
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    // Its left edge halfway down, at twice its client position from the client origin.
    const Point left =
        start.ClientOrigin() +
        Point{2 * shape.client.left, 2 * (shape.client.top + shape.client.height / 2)};
    EXPECT_EQ(RunFrom(start.Screen(), left, shape.colour), shape.screenWidth);
    EXPECT_FALSE(shape.colour(start.Screen().At(left - Point{1, 0}))) << "wider on the left";
    EXPECT_EQ(RunFrom(start.Screen(), left, IsBlack), 2) << "outline";
    const Point right = left + Point{shape.screenWidth - 2, 0};
    EXPECT_EQ(RunFrom(start.Screen(), right, IsBlack), 2) << "outline";
  }
  Game().SaveScreenshot("start");
}

// Where the top disc lands when let go with its centre on each side of a drop zone's edges,
// as at the unscaled size: the pointer's screen position goes back to the same client pixel.
struct Drop {
  int centre;
  int peg;  // 0: back home on peg 1
};

TEST_F(HiDpi, DiscDraggedByHandLandsWhereItDoesUnscaled) {
  const Drop drops[] = {{321, 3}, {320, 0}, {399, 3}, {400, 0}, {161, 2}};
  const Stacks start = StartingStacks(expected::StartDiscs);
  const Box disc = TopDiscBox(start, 1);
  const Image zero = CounterPicture(StartFrame());
  for (const Drop& drop : drops) {
    SCOPED_TRACE("centre let go at client x " + std::to_string(drop.centre));
    Stacks wanted = start;
    if (drop.peg != 0) Apply(wanted, {1, drop.peg});
    player::DragDisc(Game(), disc, {drop.centre - disc.Centre().x, -expected::DiscHeight});
    const Frame frame = Game().WaitFor(
        [&](const Frame& f) { return ShowsBoard(f, wanted) && CounterPicture(f) != zero; });
    EXPECT_EQ(BoardProblems(frame, wanted), "");
    EXPECT_EQ(BrokenBlocks(frame, expected::BoardArea), "");
    EXPECT_NE(CounterPicture(frame), zero) << "not counted";
    if (drop.peg == 3) Game().SaveScreenshot("on-peg-3");
    player::ClickButton(Game(), expected::ResetButton);
    const Frame reset = Game().WaitFor(
        [&](const Frame& f) { return ShowsBoard(f, start) && CounterPicture(f) == zero; });
    ASSERT_EQ(BoardProblems(reset, start), "") << "Remise à Zéro did not restore the board";
  }
}

// A text's ink on the screen: where it lies, how many of its pixels are the full ink colour,
// and how many are the blend of ink and paper that anti-aliasing leaves on its edges.
struct Ink {
  Box bounds;
  int solid = 0;
  int rim = 0;
};

Ink InkOf(const Image& screen, const Box& area, bool (*solid)(Rgb)) {
  const Rgb paper = screen.At(area.TopLeft());
  Ink ink{screen.BoundsOf(area, [paper](Rgb c) { return c != paper; })};
  ink.solid = screen.Count(area, solid);
  ink.rim = screen.Count(area, [&](Rgb c) { return c != paper && !solid(c); });
  return ink;
}

std::string Describe(const Ink& ink) {
  return Describe(ink.bounds) + ", " + std::to_string(ink.solid) + " solid and " +
         std::to_string(ink.rim) + " edge pixels";
}

// Text drawn with the font at twice the size, compared with the same text in the unscaled game:
// at twice its place in its box, twice as wide and as tall, four times the solid ink, but only
// about twice the blended edge, which grows with the outline's length. Magnifying the unscaled
// picture, smoothly or not, gives four times the edge as well, or more.
//
// The ink counts hold for one face rendered at two sizes, as Xft does for the Linux game. Under
// Wine the small sizes are drawn without blended edges (a command's caption has none unscaled)
// and the doubled ones with them, so those counts say nothing there. Wine shows a program's
// pixels as it draws them, never stretched, so what the Windows game could get wrong is text
// drawn at the unscaled size and put on whole blocks; the doubled font's strokes instead end
// inside blocks, so a good share of the text's blocks are not whole.
TEST_F(HiDpi, TextIsDrawnWithTheFontAtTwiceItsSize) {
  struct Text {
    const char* what;
    Box client;
    bool (*solid)(Rgb);
  };
  const Text texts[] = {
      {"the counter", expected::CounterArea, IsRedInk},
      {"the counter's label", {72, 224, 180, 26}, IsDarkInk},
      {"a command's caption", expected::ResetButton.box.Inset(4), IsDarkInk},
      // Inside the frame, where the box's own margin puts the first line.
      {"the rules' first line", {34, 258, 430, 19}, IsDarkInk},
  };
  GameSession unscaled("HiDpi.TextIsDrawnWithTheFontAtTwiceItsSize.unscaled");
  const Frame one = unscaled.Capture();
  const Frame& two = StartFrame();
  for (const Text& text : texts) {
    SCOPED_TRACE(text.what);
    const Box smallArea = one.ToScreen(text.client), largeArea = two.ToScreen(text.client);
    const Ink small = InkOf(one.Screen(), smallArea, text.solid);
    const Ink large = InkOf(two.Screen(), largeArea, text.solid);
    ASSERT_GT(small.solid, 10) << "no text unscaled: " << Describe(small);
    const Point smallAt = small.bounds.TopLeft() - smallArea.TopLeft();
    const Point largeAt = large.bounds.TopLeft() - largeArea.TopLeft();
    // Glyphs sit on whole pixels at each size: up to two client pixels apart.
    EXPECT_NEAR(largeAt.x, 2 * smallAt.x, 4) << Describe(large) << " against " << Describe(small);
    EXPECT_NEAR(largeAt.y, 2 * smallAt.y, 4) << Describe(large) << " against " << Describe(small);
    // Hinting rounds each size's advances its own way: a few percent over a line.
    EXPECT_NEAR(large.bounds.width, 2 * small.bounds.width, 4 + small.bounds.width / 10)
        << Describe(large) << " against " << Describe(small);
    EXPECT_NEAR(large.bounds.height, 2 * small.bounds.height, 3)
        << Describe(large) << " against " << Describe(small);
    if (!CurrentRunConfig().WindowsGame()) {
      EXPECT_GT(large.solid, 3 * small.solid) << Describe(large) << " against " << Describe(small);
      EXPECT_LT(large.solid, 5 * small.solid) << Describe(large) << " against " << Describe(small);
      EXPECT_LT(large.rim, 3 * small.rim) << Describe(large) << " against " << Describe(small);
      continue;
    }
    const Rgb paper = two.At(text.client.TopLeft());
    const int inked = two.Count(text.client, [paper](Rgb c) { return c != paper; });
    Point first;
    const int broken = CountBrokenBlocks(two, text.client, &first);
    EXPECT_GT(broken, inked / 4) << broken << " blocks not whole, " << inked
                                 << " client pixels inked; " << Describe(large) << " against "
                                 << Describe(small);
  }
}

// The hidden spot's left edge in the rules box, probed with screen pixels: the two screen
// pixels of client x 440 (not strictly inside) toggle nothing, the first of 441 toggles. The
// centre press that follows each probe shows it has been handled.
TEST_F(HiDpi, HiddenSpotEdgeFallsBetweenTheSameClientPixels) {
  struct Probe {
    int screenX;  // from the rules box's client origin
    bool toggles;
  };
  const int edge = expected::HiddenSpot.left;
  const Probe probes[] = {{2 * edge, false}, {2 * edge + 1, false}, {2 * edge + 2, true}};
  const int y = Double * player::HiddenSpotCentre().y;
  for (const Probe& probe : probes) {
    SCOPED_TRACE("press " + std::to_string(probe.screenX) + " screen pixels into the rules box");
    const Point rules = Game().Capture().ToScreen(player::RulesClientOrigin(Game()));
    Game().ClickScreen(rules + Point{probe.screenX, y});
    if (!probe.toggles) player::PressInRules(Game(), player::HiddenSpotCentre());
    EXPECT_TRUE(SolutionCaptionBlack(Game().WaitFor(SolutionCaptionBlack)))
        << (probe.toggles ? "did not toggle" : "toggled");
    player::PressInRules(Game(), player::HiddenSpotCentre());
    ASSERT_FALSE(SolutionCaptionBlack(
        Game().WaitFor([](const Frame& f) { return !SolutionCaptionBlack(f); })));
  }
}

TEST_F(HiDpi, AboutDialogIsTwiceItsSize) {
  const auto item = player::AboutMenuItem(Game());
  ASSERT_TRUE(item.has_value()) << "no menu item text above the client area";
  Game().ClickScreen(*item);
  const auto dialog = Game().WaitForWindow(expected::AboutTitle);
  ASSERT_TRUE(dialog.has_value()) << "no \"" << expected::AboutTitle << "\" window appeared";
  const Box& box = dialog->bounds;
  const auto client = player::AboutClientArea(Game(), *dialog);
  ASSERT_TRUE(client.has_value()) << "no doubled panel of the dialog's in " << Describe(box);
  EXPECT_EQ(client->width, Double * expected::AboutClientWidth);
  EXPECT_EQ(client->height, Double * expected::AboutClientHeight);
  const auto inDialog = [&](const Frame& f) {
    return Frame(f.Screen(), client->TopLeft(), Double);
  };
  const Box ok = expected::AboutOkButton;
  const Frame open = inDialog(Game().WaitFor(
      box, [&](const Frame& f) { return inDialog(f).Count(ok.Inset(4), IsDarkInk) > 10; }));
  EXPECT_GT(open.Count(ok.Inset(4), IsDarkInk), 10) << "no OK caption at its place";
  const Box caption = open.BoundsOf(ok.Inset(4), IsDarkInk);
  EXPECT_GE(caption.height, 7) << "a caption of the unscaled size: " << Describe(caption);
  Game().SaveScreenshot("about");
  Game().ClickScreen(open.ToScreen(ok.Centre()));
  EXPECT_FALSE(Game().WaitForWindow(expected::AboutTitle, false).has_value())
      << "a click on the doubled OK button did not close the dialog";
}

// FLTK draws the dots of a focus box and the caret of a text box as many screen pixels wide at
// any scale as unscaled; the game draws them to scale, so that the keyboard's place shows on a
// dense screen.
TEST_F(HiDpi, FocusDotsAndTheCaretAreDrawnToScale) {
  if (CurrentRunConfig().WindowsGame()) {
    GTEST_SKIP() << "the Windows game's focus box and caret are drawn by the system";
  }
  // Inside the box's frame, which may change with the focus as well.
  const Box memo = StartFrame().ToScreen(expected::RulesMemo).Inset(4 * Double);
  const Image before = StartFrame().Screen().Crop(memo);
  player::PressInRules(Game(), {300, 140});
  const Frame focused =
      Game().WaitFor([&](const Frame& f) { return f.Screen().Crop(memo) != before; });
  Game().SaveScreenshot("caret");
  // The caret: the columns where a line's height of pixels changed.
  const Image after = focused.Screen().Crop(memo);
  const Box changed = DifferenceBounds(after, before);
  int caretColumns = 0;
  for (int x = changed.left; x < changed.Right(); ++x) {
    int differing = 0;
    for (int y = changed.top; y < changed.Bottom(); ++y)
      differing += after.At({x, y}) != before.At({x, y});
    if (differing >= Double * 12) ++caretColumns;
  }
  // Two client pixels wide, as the caret is unscaled.
  EXPECT_GE(caretColumns, 2 * Double) << "the caret, within " << Describe(changed);

  // Tab goes on from the rules box to "Difficultée".
  Game().TapKey(Key::Tab);
  const Box button = focused.ToScreen(expected::HarderButton.box);
  // The top row of dots lies just inside the bevel, above the caption's ink.
  const Box inside{button.left + 8, button.top, button.width - 16, 5 * Double};
  const auto dottedRow = [&](const Frame& f) {
    for (int y = inside.top; y < inside.Bottom(); ++y) {
      if (f.Screen().Count({inside.left, y, inside.width, 1}, IsBlack) > 10) return y;
    }
    return -1;
  };
  const Frame dotted = Game().WaitFor([&](const Frame& f) { return dottedRow(f) >= 0; });
  Game().SaveScreenshot("focus");
  const int row = dottedRow(dotted);
  ASSERT_GE(row, 0) << "no focus dots on the button";
  // Every dot is a block of two by two screen pixels.
  for (int y = row; y < row + Double; ++y) {
    for (int x = inside.left; x < inside.Right();) {
      const int run = RunFrom(dotted.Screen(), {x, y}, IsBlack);
      if (run == 0) {
        ++x;
        continue;
      }
      EXPECT_EQ(run, Double) << "a focus dot " << run << " pixels wide at (" << x << ", " << y
                             << ")";
      x += run;
    }
  }
  EXPECT_EQ(dotted.Screen().Count({inside.left, row + Double, inside.width, 1}, IsBlack), 0)
      << "the focus dots are not two pixels tall";
}

}  // namespace
}  // namespace wintest
