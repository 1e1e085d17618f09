// The scale the game takes from the desktop's DPI (Xft.dpi for the Linux game, Wine's LogPixels
// for the Windows one): dpi / 96 to the nearest quarter, never below 1, and never so large that
// the main window (416 x 300) no longer fits the 1280 x 1024 screen; measured on the screen as
// the distance between the left and right pegs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/window/board_picture.h"
#include "tests/window/expected_layout.h"
#include "tests/window/game_test.h"
#include "tests/window/harness/game_session.h"
#include "tests/window/harness/run_config.h"
#include "tests/window/player.h"

namespace wintest {
namespace {

struct DpiCase {
  int dpi;  // 0: none set (no Xft.dpi resource; no LogPixels for Wine)
  double scale;
};

void PrintTo(const DpiCase& c, std::ostream* out) {
  *out << c.dpi << " dpi";
}

// The screen columns with lime in them, as runs: one per peg's inside.
std::vector<Box> LimeColumns(const Image& screen, const Box& window) {
  std::vector<Box> runs;
  for (int x = window.left; x < window.Right(); ++x) {
    const bool lime = screen.Count({x, window.top, 1, window.height}, IsLime) > 0;
    if (!lime) continue;
    if (!runs.empty() && runs.back().Right() == x) {
      ++runs.back().width;
    } else {
      runs.push_back({x, window.top, 1, window.height});
    }
  }
  return runs;
}

class DisplayScale : public ::testing::TestWithParam<DpiCase> {};

TEST_P(DisplayScale, SpacesThePegsByTheScaleOfTheDesktopsDpi) {
  const DpiCase& c = GetParam();
  if (const std::string why = CurrentRunConfig().WhyNoDpi(); !why.empty()) GTEST_SKIP() << why;
  GameSession game("DisplayScale." + std::to_string(c.dpi) + "dpi",
                   {.xftDpi = c.dpi, .scale = 1, .windowManager = false, .findBoard = false});
  const Image screen = game.Screen().Grab();
  const std::vector<Box> pegs = LimeColumns(screen, game.MainWindow().bounds);
  ASSERT_EQ(pegs.size(), 3u) << "not three pegs";
  const double spacing = expected::PegLefts[2] - expected::PegLefts[0];
  EXPECT_EQ(pegs[2].left - pegs[0].left, static_cast<int>(spacing * c.scale));
  // The inside of a peg, between its outlines, to a pixel either way.
  EXPECT_NEAR(pegs[0].width, (expected::PegWidth - 2) * c.scale, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Dpi, DisplayScale,
                         ::testing::Values(DpiCase{0, 1.0}, DpiCase{72, 1.0}, DpiCase{96, 1.0},
                                           DpiCase{105, 1.0}, DpiCase{120, 1.25}, DpiCase{144, 1.5},
                                           DpiCase{180, 2.0}, DpiCase{480, 3.0},
                                           DpiCase{10000, 3.0}),
                         [](const auto& test) { return std::to_string(test.param.dpi) + "dpi"; });

// A desktop that asks for far more than the screen can show (Xft.dpi 10000, which the dpi alone
// would make 8x: pegs 1,280 pixels apart): at the largest scale that fits, the board is whole on
// the screen and a disc carried from the left peg to the right one lands there.
class UnreasonableDpi : public GameTest {
 protected:
  SessionOptions Options() const override { return {.xftDpi = 10000, .scale = 3}; }
  void SetUp() override {
    if (const std::string why = CurrentRunConfig().WhyNoDpi(); !why.empty()) GTEST_SKIP() << why;
    GameTest::SetUp();
  }
};

TEST_F(UnreasonableDpi, ADiscCarriedFromTheLeftPegToTheRightOneLands) {
  Stacks stacks = StartingStacks(expected::StartDiscs);
  player::MoveTopDisc(Game(), stacks, 1, 3);
  Apply(stacks, {1, 3});
  const Image zero = CounterPicture(StartFrame());
  const Frame frame = Game().WaitFor([&](const Frame& f) {
    return BoardProblems(f, stacks).empty() && CounterPicture(f) != zero;
  });
  EXPECT_EQ(BoardProblems(frame, stacks), "");
  EXPECT_NE(CounterPicture(frame), zero) << "the move was not counted";
}

}  // namespace
}  // namespace wintest
