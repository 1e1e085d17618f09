// The game under a window manager (openbox): maximized through the manager's standard state,
// restored to the layout's normal bounds with scroll bars, and played scrolled.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/window/board_picture.h"
#include "tests/window/expected_layout.h"
#include "tests/window/game_test.h"
#include "tests/window/harness/run_config.h"
#include "tests/window/player.h"

namespace wintest {
namespace {

// Where the window must come back to when restored, on the screen.
constexpr Box NormalBounds{205, 105, 416, 300};
// The scroll bars as a player sees them at this size: this wide, an arrow at each end.
constexpr int ScrollBarWidth = 16;
// How far one click on an arrow, or one turn of the wheel, scrolls.
constexpr int ScrollStep = 16;
constexpr int WheelDown = 5;

class UnderWindowManager : public GameTest {
 protected:
  SessionOptions Options() const override { return {.windowManager = true}; }

  // Asks the manager to maximize or restore the window, as the title bar's button does, and
  // finds the board again once the window has the size that goes with it.
  void SetMaximized(bool maximized) {
    Game().Screen().RequestMaximized(Game().MainWindow().id, maximized);
    const Box screen = Game().Screen().Bounds();
    const auto sized = [&](const Box& bounds) {
      return maximized ? bounds.width == screen.width
                       : bounds.width == NormalBounds.width && bounds.height == NormalBounds.height;
    };
    const auto deadline = std::chrono::steady_clock::now() + ChangeTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto window = Game().ViewableWindow(expected::MainTitle);
      if (window && sized(window->bounds)) break;
      std::this_thread::sleep_for(milliseconds(10));
    }
    Game().Relocate();
    menuBottom_ = Game().ClientOrigin().y;
  }

  // The arrows' buttons: squares at both ends of each bar, the vertical bar starting below the
  // menu bar, and the corner where the bars meet belonging to neither.
  struct Arrows {
    Box up, down, left, right;
  };
  Arrows ArrowsOf(const Box& window) const {
    const int w = ScrollBarWidth;
    const int barRight = window.Right() - w, barBottom = window.Bottom() - w;
    return {{barRight, menuBottom_, w, w},
            {barRight, barBottom - w, w, w},
            {window.left, barBottom, w, w},
            {barRight - w, barBottom, w, w}};
  }

  // Scrolls with the bar's right arrow and then with the wheel over the board, one step at a
  // time as a player looks for the board to move before going on.
  void ScrollRightAndDown(int arrowClicks, int wheelTurns) {
    const Arrows arrows = ArrowsOf(Game().MainWindow().bounds);
    for (int i = 0; i < arrowClicks; ++i) {
      const Point next = Game().ClientOrigin() - Point{ScrollStep, 0};
      Game().ClickScreen(arrows.right.Centre());
      RelocateAt(next);
    }
    for (int i = 0; i < wheelTurns; ++i) {
      const Point next = Game().ClientOrigin() - Point{0, ScrollStep};
      Game().MoveTo({200, 100});
      Game().Screen().ButtonDown(WheelDown);
      Game().Screen().ButtonUp(WheelDown);
      RelocateAt(next);
    }
  }

  // Finds the board again once it has moved to `origin`, or wherever it is after the wait.
  void RelocateAt(Point origin) {
    const auto deadline = std::chrono::steady_clock::now() + ChangeTimeout;
    do {
      Game().Relocate();
    } while (Game().ClientOrigin() != origin && std::chrono::steady_clock::now() < deadline);
  }

  int menuBottom_ = 0;
};

// Seen with Wine 8 and openbox. Wine only grows a maximized window's X window when a window
// manager maximizes it, so the Windows game sizes its window over the screen before it is shown
// maximized, or it would stay at its normal size where no manager runs (as in most scenarios).
// A manager then keeps that full size as the one to restore to: restored, the window keeps
// nearly the whole screen, and Wine sees no restore to pass on, so the game stays maximized in
// Windows' terms, with no scroll bars. Shown at its normal size first, the game restores as
// these scenarios want under openbox, but is not maximized without a manager.
constexpr const char* WineRestoreReason =
    "the Windows game is sized over the screen before it is maximized (Wine with no window "
    "manager would leave it at its normal size), so openbox restores it to nearly that size";

bool HasArrowInk(const Image& screen, const Box& square) {
  return screen.Count(square.Inset(3), IsBlack) >= 6;
}

TEST_F(UnderWindowManager, StartsMaximizedThroughTheManagersStandardState) {
  const std::vector<std::string> states = Game().Screen().WindowStates(Game().MainWindow().id);
  for (const char* state : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}) {
    EXPECT_NE(std::find(states.begin(), states.end(), state), states.end())
        << "not in the window's states: " << state;
  }
  // The screen has no panels, so the window fills it below its title bar.
  const Box window = Game().MainWindow().bounds;
  const Box screen = Game().Screen().Bounds();
  EXPECT_EQ(window.left, screen.left);
  EXPECT_EQ(window.width, screen.width);
  EXPECT_EQ(window.Bottom(), screen.Bottom());
  EXPECT_GT(window.height, screen.height - 60) << Describe(window);
  EXPECT_EQ(BoardProblems(StartFrame(), StartingStacks(expected::StartDiscs)), "");
  // Everything fits: no scroll bar along the right edge or the bottom.
  menuBottom_ = Game().ClientOrigin().y;
  const Arrows arrows = ArrowsOf(window);
  const Image shot = Game().Screen().Grab();
  for (const Box& square : {arrows.up, arrows.down, arrows.left, arrows.right}) {
    EXPECT_FALSE(HasArrowInk(shot, square)) << "a scroll arrow at " << Describe(square);
  }
  Game().SaveScreenshot("maximized");
}

TEST_F(UnderWindowManager, RestoredItTakesItsNormalBoundsAndShowsScrollBars) {
  if (CurrentRunConfig().WindowsGame()) GTEST_SKIP() << WineRestoreReason;
  SetMaximized(false);
  const TopLevelWindow& window = Game().MainWindow();
  EXPECT_EQ(Describe(window.bounds), Describe(NormalBounds));
  const std::vector<std::string> states = Game().Screen().WindowStates(window.id);
  for (const std::string& state : states) EXPECT_EQ(state.find("MAXIMIZED"), std::string::npos);
  Game().SaveScreenshot("restored");

  // The board at the top-left of the client area, cut by the window's edges.
  const Frame frame = Game().Capture();
  EXPECT_EQ(BoardProblems(frame, StartingStacks(expected::StartDiscs)), "");
  const Arrows arrows = ArrowsOf(window.bounds);
  for (const Box& square : {arrows.up, arrows.down, arrows.left, arrows.right}) {
    EXPECT_TRUE(HasArrowInk(frame.Screen(), square)) << "no scroll arrow at " << Describe(square);
  }
}

struct Drop {
  int centre;
  int peg;  // 0: back home on peg 1
};

// Each drop is made in the restored window scrolled right and down; the window is then
// maximized, which shows the whole board unscrolled, to check where the disc is.
TEST_F(UnderWindowManager, DiscDraggedInTheScrolledWindowLandsWhereTheRulesSay) {
  if (CurrentRunConfig().WindowsGame()) GTEST_SKIP() << WineRestoreReason;
  const Drop drops[] = {{321, 3}, {320, 0}, {161, 2}};
  const Stacks start = StartingStacks(expected::StartDiscs);
  const Box disc = TopDiscBox(start, 1);
  const Image zero = CounterPicture(StartFrame());
  for (const Drop& drop : drops) {
    SCOPED_TRACE("centre let go at client x " + std::to_string(drop.centre));
    SetMaximized(false);
    const Point unscrolled = Game().ClientOrigin();
    ScrollRightAndDown(2, 1);
    ASSERT_EQ(Describe(Game().ClientOrigin()),
              Describe(unscrolled - Point{2 * ScrollStep, ScrollStep}))
        << "scrolled by a wrong amount";
    Stacks wanted = start;
    if (drop.peg != 0) Apply(wanted, {1, drop.peg});
    // The counter where it shows now, to compare like with like.
    const Image scrolledZero = CounterPicture(Game().Capture());
    player::DragDisc(Game(), disc, {drop.centre - disc.Centre().x, -expected::DiscHeight});
    const Frame dropped =
        Game().WaitFor([&](const Frame& f) { return CounterPicture(f) != scrolledZero; });
    ASSERT_NE(CounterPicture(dropped), scrolledZero) << "not counted";
    if (drop.peg == 3) Game().SaveScreenshot("scrolled-on-peg-3");

    SetMaximized(true);
    const Frame frame = Game().WaitFor([&](const Frame& f) { return ShowsBoard(f, wanted); });
    EXPECT_EQ(BoardProblems(frame, wanted), "");
    player::ClickButton(Game(), expected::ResetButton);
    const Frame reset = Game().WaitFor(
        [&](const Frame& f) { return ShowsBoard(f, start) && CounterPicture(f) == zero; });
    ASSERT_EQ(BoardProblems(reset, start), "") << "Remise à Zéro did not restore the board";
  }
}

}  // namespace
}  // namespace wintest
