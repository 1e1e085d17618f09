#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "tests/window/harness/game_session.h"

namespace wintest {

// Every scenario starts the game afresh on its own display, and ends by closing the window the
// way a window manager would: the game must then exit with code 0. The end state is left as a
// screenshot named after the test.
class GameTest : public ::testing::Test {
 protected:
  // How the scenario's display is set up; a plain one unless a fixture says otherwise.
  virtual SessionOptions Options() const { return {}; }

  void SetUp() override;
  void TearDown() override;

  GameSession& Game() { return *session_; }
  // The board as it was first painted.
  const Frame& StartFrame() const { return *startFrame_; }

 private:
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<Frame> startFrame_;
};

}  // namespace wintest
