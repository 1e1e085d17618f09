/*
 * Runs each scenario's start and end. SetUp starts a session named after the running test and
 * keeps its first capture. TearDown saves a screenshot, asks the main window to close if the game
 * still runs, and then needs exit code 0 within ChangeTimeout.
 */
#include "tests/window/game_test.h"

#include <string>

#include "tests/window/expected_layout.h"

namespace wintest {
namespace {

// Slashes are replaced, as in parameterised test names, so that the name stays a single file name
// under the output directory.
std::string CurrentTestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name;
}

}  // namespace

void GameTest::SetUp() {
  session_ = std::make_unique<GameSession>(CurrentTestName(), Options());
  startFrame_ = std::make_unique<Frame>(session_->Capture());
}

void GameTest::TearDown() {
  if (!session_) return;
  session_->SaveScreenshot();
  if (session_->GameRunning()) {
    if (const auto main = session_->ViewableWindow(expected::MainTitle)) {
      session_->Screen().RequestClose(main->id);
    }
  }
  // Also catches a game that died on its own during the scenario.
  const auto status = session_->WaitForExit(ChangeTimeout);
  if (!status.has_value()) {
    ADD_FAILURE() << "the game did not end when its window was closed";
  } else {
    EXPECT_EQ(Describe(*status), Describe(ExitStatus{true, 0}));
  }
  session_.reset();
}

}  // namespace wintest
