// The display server dying under the game: whatever the game was doing, it says so in one line
// and ends with status 1, never silently by a signal, never hanging on. A game that is writing
// much (carrying a disc, replaying the solution) is the likeliest to find the connection gone
// while it writes rather than while it waits for events.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "tests/window/board_picture.h"
#include "tests/window/expected_layout.h"
#include "tests/window/harness/game_session.h"
#include "tests/window/harness/run_config.h"
#include "tests/window/player.h"

namespace wintest {
namespace {

constexpr int Tries = 20;
// What the game must say, in French, on a line of its own.
constexpr const char* LostLine = "Connexion à l'écran X perdue";

enum class Moment { AtRest, MidDrag, MidReplay };

void PrintTo(Moment m, std::ostream* out) {
  *out << (m == Moment::AtRest ? "AtRest" : m == Moment::MidDrag ? "MidDrag" : "MidReplay");
}

// Presses the top disc of the left peg and carries it up and across, without letting go, until
// the game draws it there: the game has the pointer grabbed and paints at every motion.
void StartDrag(GameSession& game) {
  const Box disc = TopDiscBox(StartingStacks(expected::StartDiscs), 1);
  const Point grab = disc.Centre();
  game.MoveTo(grab);
  game.Press(1);
  const Point offset{60, -60};
  for (int step = 1; step <= 6; ++step)
    game.MoveTo(grab + Point{offset.x * step / 6, offset.y * step / 6});
  game.WaitFor([&](const Frame& f) { return DiscDrawingProblems(f, disc.Offset(offset)).empty(); });
}

// Unlocks and starts the solution's replay, then stops the game a few milliseconds after the
// button is released, while it is moving discs and painting as fast as it can.
void StartReplayAndStop(GameSession& game, std::mt19937& random) {
  player::PressInRules(game, player::HiddenSpotCentre());
  game.WaitFor(SolutionCaptionBlack);
  player::ClickButton(game, expected::SolutionButton);
  game.Screen().Sync();
  std::this_thread::sleep_for(milliseconds(std::uniform_int_distribution<int>(1, 10)(random)));
  game.SignalGame(SIGSTOP);
}

// What went wrong with one try; empty when the game ended as it must.
std::string TryOnce(Moment moment, int attempt, std::mt19937& random) {
  std::ostringstream name;
  name << "DisplayLoss.";
  PrintTo(moment, &name);
  name << "." << attempt;
  GameSession game(name.str());
  if (moment == Moment::MidDrag) StartDrag(game);
  if (moment == Moment::MidReplay) StartReplayAndStop(game, random);
  game.KillDisplay();
  if (moment == Moment::MidReplay) game.SignalGame(SIGCONT);
  const auto status = game.WaitForExit(ChangeTimeout);
  const std::string output = game.GameOutput();
  std::string problems;
  if (!status) {
    problems += "still running " + std::to_string(ChangeTimeout.count()) + " ms later; ";
  } else if (*status != ExitStatus{true, 1}) {
    problems += Describe(*status) + "; ";
  }
  const auto newline = output.find('\n');
  if (output.find(LostLine) != 0 || newline + 1 != output.size()) {
    problems += "said \"" + output + "\"";
  }
  return problems;
}

class DisplayLoss : public ::testing::TestWithParam<Moment> {};

TEST_P(DisplayLoss, EndsTheGameWithOneLineAndStatusOne) {
  if (CurrentRunConfig().WindowsGame()) {
    GTEST_SKIP() << "how a Windows program learns of a lost display is Wine's own affair";
  }
  std::mt19937 random(20260);
  int failed = 0;
  for (int attempt = 1; attempt <= Tries; ++attempt) {
    const std::string problems = TryOnce(GetParam(), attempt, random);
    if (problems.empty()) continue;
    ++failed;
    ADD_FAILURE() << "try " << attempt << ": " << problems;
  }
  EXPECT_EQ(failed, 0) << "of " << Tries << " tries";
}

// The game stopped just after asking the kernel whether it may write and before writing, the
// server killed meanwhile: the write then raises SIGPIPE, which ends a program that has not
// set it aside before Xlib can say a word. Too rare a moment to hit on purpose, so the
// disposition itself is read, from the game's /proc entry.
TEST(DisplayLossByWrite, CannotEndTheGameBySigpipe) {
  if (CurrentRunConfig().WindowsGame()) {
    GTEST_SKIP() << "how a Windows program learns of a lost display is Wine's own affair";
  }
  GameSession game("DisplayLossByWrite.CannotEndTheGameBySigpipe");
  std::ifstream status("/proc/" + std::to_string(game.GamePid()) + "/status");
  std::string line;
  unsigned long long ignored = 0;
  while (std::getline(status, line)) {
    if (line.rfind("SigIgn:", 0) == 0) ignored = std::stoull(line.substr(7), nullptr, 16);
  }
  EXPECT_NE(ignored & (1ULL << (SIGPIPE - 1)), 0u) << "SIGPIPE is not ignored";
}

INSTANTIATE_TEST_SUITE_P(Moments, DisplayLoss,
                         ::testing::Values(Moment::AtRest, Moment::MidDrag, Moment::MidReplay),
                         [](const auto& test) {
                           std::ostringstream name;
                           PrintTo(test.param, &name);
                           return name.str();
                         });

}  // namespace
}  // namespace wintest
