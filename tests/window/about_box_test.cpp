// The About dialog: opened from the menu bar, closed every way a player can, and gone without
// a trace on the board.
#include <gtest/gtest.h>

#include "tests/window/board_picture.h"
#include "tests/window/expected_layout.h"
#include "tests/window/game_test.h"
#include "tests/window/harness/run_config.h"
#include "tests/window/player.h"

namespace wintest {
namespace {

// There is no window manager on the test display, so its close box is stood in for by the
// message a window manager sends when the close box is clicked.
enum class CloseBy { OkButton, EnterKey, EscapeKey, WindowManager };

std::string Name(CloseBy way) {
  switch (way) {
    case CloseBy::OkButton:
      return "OkButton";
    case CloseBy::EnterKey:
      return "EnterKey";
    case CloseBy::EscapeKey:
      return "EscapeKey";
    case CloseBy::WindowManager:
      return "WindowManager";
  }
  return "?";
}

// Names the case in test listings instead of showing its bytes.
void PrintTo(CloseBy way, std::ostream* out) {
  *out << Name(way);
}

class AboutBox : public GameTest, public ::testing::WithParamInterface<CloseBy> {};

TEST_P(AboutBox, OpensFromTheMenuAndClosesLeavingTheBoardAsItWas) {
  Stacks stacks = StartingStacks(expected::StartDiscs);
  player::MoveTopDisc(Game(), stacks, 1, 3);
  Apply(stacks, {1, 3});
  const Frame before = Game().WaitFor([&](const Frame& f) { return ShowsBoard(f, stacks); });
  ASSERT_EQ(BoardProblems(before, stacks), "");

  const auto item = player::AboutMenuItem(Game());
  ASSERT_TRUE(item.has_value()) << "no menu item text above the client area";
  Game().ClickScreen(*item);
  const auto dialog = Game().WaitForWindow(expected::AboutTitle);
  ASSERT_TRUE(dialog.has_value()) << "no \"" << expected::AboutTitle << "\" window appeared";
  const Box& window = dialog->bounds;
  const auto client = player::AboutClientArea(Game(), *dialog);
  ASSERT_TRUE(client.has_value()) << "no panel of the dialog's in " << Describe(window);
  EXPECT_EQ(client->width, expected::AboutClientWidth) << Describe(*client);
  EXPECT_EQ(client->height, expected::AboutClientHeight) << Describe(*client);
  // Centred on the screen. The Linux build's window is its client area; the Windows game
  // centres its whole window, title bar included, which puts the client area lower by half the
  // title bar's height (drawn or not: without a window manager nothing draws it under Wine).
  const Box screen = Game().Screen().Bounds();
  const Point centred{(screen.width - client->width) / 2, (screen.height - client->height) / 2};
  EXPECT_NEAR(client->left, centred.x, 1) << "not centred: " << Describe(*client);
  if (CurrentRunConfig().WindowsGame()) {
    EXPECT_GE(client->top, centred.y) << "not centred: " << Describe(*client);
    EXPECT_LE(client->top, centred.y + expected::MaxTitleBarHeight / 2 + 1)
        << "not centred: " << Describe(*client);
  } else {
    EXPECT_NEAR(client->top, centred.y, 1) << "not centred: " << Describe(*client);
  }
  const Box ok = expected::AboutOkButton.Offset(client->TopLeft());
  const Frame open = Game().WaitFor(
      window, [&](const Frame& f) { return f.Screen().Count(ok.Inset(4), IsDarkInk) > 10; });
  EXPECT_GT(open.Screen().Count(ok.Inset(4), IsDarkInk), 10) << "no OK caption on the dialog";
  Game().SaveScreenshot("open");
  // The dialog is modal: a click on the board's commands meanwhile must come to nothing, now
  // or once the dialog is gone (checked with the board below).
  player::ClickButton(Game(), expected::HarderButton);

  switch (GetParam()) {
    case CloseBy::OkButton:
      Game().ClickScreen(ok.Centre());
      break;
    // The pointer stays on the main window's menu bar: the dialog must have the keyboard
    // without a window manager handing it over.
    case CloseBy::EnterKey:
      Game().TapKey(Key::Return);
      break;
    case CloseBy::EscapeKey:
      Game().TapKey(Key::Escape);
      break;
    case CloseBy::WindowManager:
      ASSERT_TRUE(Game().Screen().AcceptsDeleteRequest(dialog->id))
          << "the dialog does not take WM_DELETE_WINDOW";
      Game().Screen().RequestClose(dialog->id);
      break;
  }
  EXPECT_FALSE(Game().WaitForWindow(expected::AboutTitle, false).has_value())
      << "the dialog is still shown";
  // The board and the counter as they were; the commands may now show which has the focus,
  // as they do once the keyboard has been used.
  const auto unchanged = [&](const Frame& f) {
    return f.Crop(expected::BoardArea) == before.Crop(expected::BoardArea) &&
           CounterPicture(f) == CounterPicture(before);
  };
  const Frame after = Game().WaitFor(unchanged);
  if (!unchanged(after)) Game().SaveScreenshot("closed");
  for (const Box& area : {expected::BoardArea, expected::CounterArea}) {
    const Image was = before.Crop(area), is = after.Crop(area);
    EXPECT_EQ(DifferingPixels(is, was), 0)
        << "the picture changed within " << Describe(DifferenceBounds(is, was)) << " (screen)";
  }
  EXPECT_EQ(BoardProblems(after, stacks), "");

  // The modal loop is over: the main window takes clicks again.
  player::ClickButton(Game(), expected::HarderButton);
  const Frame harder =
      Game().WaitFor([&](const Frame& f) { return ShowsBoard(f, StartingStacks(5)); });
  EXPECT_EQ(BoardProblems(harder, StartingStacks(5)), "");
}

INSTANTIATE_TEST_SUITE_P(EveryWayToClose, AboutBox,
                         ::testing::Values(CloseBy::OkButton, CloseBy::EnterKey, CloseBy::EscapeKey,
                                           CloseBy::WindowManager),
                         [](const auto& param) { return Name(param.param); });

}  // namespace
}  // namespace wintest
