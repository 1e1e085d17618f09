// Closing the main window is how a player quits; the game must then end cleanly.
#include <gtest/gtest.h>

#include "tests/window/expected_layout.h"
#include "tests/window/game_test.h"

namespace wintest {
namespace {

using MainWindowClose = GameTest;

TEST_F(MainWindowClose, EndsTheGameWithExitCodeZero) {
  const TopLevelWindow& window = Game().MainWindow();
  ASSERT_TRUE(Game().Screen().AcceptsDeleteRequest(window.id))
      << "the window does not take WM_DELETE_WINDOW, so a window manager could only kill it";
  Game().Screen().RequestClose(window.id);
  const auto status = Game().WaitForExit(ChangeTimeout);
  ASSERT_TRUE(status.has_value()) << "still running after its window was closed";
  EXPECT_EQ(Describe(*status), Describe(ExitStatus{true, 0}));
}

}  // namespace
}  // namespace wintest
