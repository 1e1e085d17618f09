// The game started at the same moment as the window manager, as a session's autostart starts
// both: whichever is ready first, the game's window must show, every time. A start lost in the
// race leaves the window unmapped, and no client of the manager, for good.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "tests/window/harness/game_session.h"
#include "tests/window/harness/run_config.h"

namespace wintest {
namespace {

// Each launch is a fresh display with the manager and the game started together; the session
// finds the board in a viewable window or, after its start timeout, says what it saw.
void ExpectTheWindowAtEveryLaunch(const std::string& name, int launches) {
  if (CurrentRunConfig().WindowsGame()) {
    GTEST_SKIP() << "Wine starts its own processes before the game's window, seconds a launch; "
                    "the race is the Linux back end's";
  }
  std::vector<std::string> lost;
  for (int launch = 1; launch <= launches; ++launch) {
    const std::string label = name + "." + std::to_string(launch);
    try {
      GameSession session(label, {.windowManager = true, .managerStartsWithGame = true});
    } catch (const std::exception& e) {
      lost.push_back(label + ": " + e.what());
    }
  }
  std::string report;
  for (const std::string& line : lost) report += "\n  " + line;
  EXPECT_TRUE(lost.empty()) << lost.size() << " of " << launches
                            << " launches left no window:" << report;
}

TEST(StartedWithTheWindowManager, ShowsItsWindowAtEveryLaunch) {
  ExpectTheWindowAtEveryLaunch("StartedWithTheWindowManager.launch", 20);
}

// On demand (--gtest_also_run_disabled_tests): ten times as many launches, for a machine where
// the race is rare; several minutes.
TEST(StartedWithTheWindowManager, DISABLED_ShowsItsWindowAtEveryLaunchOfALongRun) {
  ExpectTheWindowAtEveryLaunch("StartedWithTheWindowManager.long-launch", 200);
}

}  // namespace
}  // namespace wintest
