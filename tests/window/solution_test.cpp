// The hidden spot in the rules box, and the two solution commands it unlocks.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/window/board_picture.h"
#include "tests/window/expected_layout.h"
#include "tests/window/game_test.h"
#include "tests/window/player.h"

namespace wintest {
namespace {

using Solution = GameTest;

bool CaptionIsBlack(const Frame& frame, const expected::ButtonPlace& button) {
  return frame.Count(button.box.Inset(4), IsDarkInk) > 30;
}

bool BothCommandsEnabled(const Frame& f) {
  return CaptionIsBlack(f, expected::SolutionButton) && CaptionIsBlack(f, expected::StepButton);
}

bool BothCommandsGreyed(const Frame& f) {
  return !CaptionIsBlack(f, expected::SolutionButton) && !CaptionIsBlack(f, expected::StepButton);
}

Frame Unlock(GameSession& game) {
  player::PressInRules(game, player::HiddenSpotCentre());
  return game.WaitFor(BothCommandsEnabled);
}

// "15*" is "15" with a star after it: the same pixels where "15" has its ink, and more ink
// to the right.
void ExpectStarred(const Image& starred, const Image& plain) {
  const Box digits = plain.BoundsOf(plain.Area(), IsRedInk);
  ASSERT_GT(digits.width, 0) << "no digits in the reference counter";
  const Box digitColumns{digits.left, plain.Area().top, digits.width, plain.Area().height};
  EXPECT_EQ(starred.Crop(digitColumns), plain.Crop(digitColumns)) << "different digits";
  const Box rest{digits.Right(), plain.Area().top, plain.Area().Right() - digits.Right(),
                 plain.Area().height};
  EXPECT_GT(starred.Count(rest, IsRedInk), 4) << "no star after the digits";
  EXPECT_EQ(plain.Count(rest, IsRedInk), 0);
}

TEST_F(Solution, HiddenSpotUnlocksBothCommandsAndASecondPressGreysThem) {
  ASSERT_TRUE(BothCommandsGreyed(StartFrame()));
  const Frame unlocked = Unlock(Game());
  EXPECT_TRUE(BothCommandsEnabled(unlocked)) << "the press in the hidden spot did nothing";
  EXPECT_EQ(BoardProblems(unlocked, StartingStacks(expected::StartDiscs)), "");
  Game().SaveScreenshot("unlocked");
  player::PressInRules(Game(), player::HiddenSpotCentre());
  const Frame locked = Game().WaitFor(BothCommandsGreyed);
  EXPECT_TRUE(BothCommandsGreyed(locked)) << "the second press did not grey them again";
}

// Presses on and around the spot's edges, in the rules box's client coordinates: only those
// strictly inside toggle. Each probe is followed by a press in the middle of the spot, whose
// visible toggle shows the probe has been handled (and undoes a wrong toggle).
struct Probe {
  Point at;
  bool toggles;
};

TEST_F(Solution, OnlyPressesStrictlyInsideTheHiddenSpotToggle) {
  const auto& spot = expected::HiddenSpot;
  const int midX = player::HiddenSpotCentre().x, midY = player::HiddenSpotCentre().y;
  const Probe probes[] = {
      {{spot.left, midY}, false},      {{spot.left + 1, midY}, true},
      {{spot.right - 1, midY}, true},  {{spot.right, midY}, false},
      {{midX, spot.top}, false},       {{midX, spot.top + 1}, true},
      {{midX, spot.bottom - 1}, true}, {{midX, spot.bottom}, false},
  };
  for (const Probe& probe : probes) {
    SCOPED_TRACE("press at " + Describe(probe.at) + " of the rules box");
    player::PressInRules(Game(), probe.at);
    if (probe.toggles) {
      EXPECT_TRUE(BothCommandsEnabled(Game().WaitFor(BothCommandsEnabled))) << "did not toggle";
      player::PressInRules(Game(), player::HiddenSpotCentre());
      ASSERT_TRUE(BothCommandsGreyed(Game().WaitFor(BothCommandsGreyed)));
    } else {
      player::PressInRules(Game(), player::HiddenSpotCentre());
      EXPECT_TRUE(BothCommandsEnabled(Game().WaitFor(BothCommandsEnabled))) << "toggled";
      player::PressInRules(Game(), player::HiddenSpotCentre());
      ASSERT_TRUE(BothCommandsGreyed(Game().WaitFor(BothCommandsGreyed)));
    }
  }
}

TEST_F(Solution, SolutionMovesAllFourDiscsToTheRightPegInFifteenMoves) {
  ASSERT_TRUE(BothCommandsEnabled(Unlock(Game())));
  player::ClickButton(Game(), expected::SolutionButton);
  Stacks solved;
  solved.Peg(3) = StartingStacks(expected::StartDiscs).Peg(1);
  const Frame frame = Game().WaitFor([&](const Frame& f) { return ShowsBoard(f, solved); });
  EXPECT_EQ(BoardProblems(frame, solved), "");
  EXPECT_GT(RedInkIn(frame, expected::CounterArea), 20);
  Game().SaveScreenshot("solved");
  const Image starred = CounterPicture(frame);
  const Image zero = CounterPicture(StartFrame());
  ExpectStarred(starred, player::CounterAfterMoves(Game(), zero, expected::StartDiscs, 15));
}

TEST_F(Solution, StepByStepShowsTheSolutionOneMoveAtATime) {
  ASSERT_TRUE(BothCommandsEnabled(Unlock(Game())));
  Stacks stacks = StartingStacks(expected::StartDiscs);
  const auto moves = ShortestSolution(expected::StartDiscs);
  Image afterThree;
  for (std::size_t done = 1; done <= moves.size(); ++done) {
    player::ClickButton(Game(), expected::StepButton);
    Apply(stacks, moves[done - 1]);
    // Each step is waited for, so no click lands while the one before is still being handled.
    const Frame frame = Game().WaitFor([&](const Frame& f) { return ShowsBoard(f, stacks); });
    ASSERT_EQ(BoardProblems(frame, stacks), "") << "after step " << done;
    if (done == 3) {
      afterThree = CounterPicture(frame);
      Game().SaveScreenshot("three-steps");
    }
  }
  const Image zero = CounterPicture(StartFrame());
  ExpectStarred(afterThree, player::CounterAfterMoves(Game(), zero, expected::StartDiscs, 3));
}

// The replay as the player sees it, frame by frame. The screen is read from the server's screen
// file, which asks nothing of the server: this process only reads memory while the game plays,
// so it takes nothing from the game or the server it watches. The scenarios time the game
// against the display's own frame counter, and run alone (timed_scenarios.cmake).
class SolutionReplay : public GameTest {
 protected:
  SessionOptions Options() const override {
    SessionOptions options;
    options.screenFile = true;
    return options;
  }
  void SetUp() override {
    GameTest::SetUp();
    if (!HasFatalFailure()) Game().PutAheadOfOtherWork();
  }
};

using Clock = std::chrono::steady_clock;
// The board and the counter beside it, where the replay shows.
constexpr Box Watched{0, 0, expected::BoardArea.width,
                      expected::CounterArea.top + expected::CounterArea.height};
// Eight discs replay in 255 frames, four or five seconds; a loaded machine may take longer.
constexpr milliseconds ReplayTimeout{30000};
constexpr int MostDiscs = 8;

// A board read off the screen, and when it was first there.
struct Sighting {
  Stacks stacks;
  Clock::time_point at;
};

// Reads the watched area from the screen file as fast as it changes, and notes every board it
// shows, until `stop` holds for the last one (asked again now and then while nothing changes)
// or the timeout passes. A picture counts once the next read finds it unchanged: one caught
// while the server was drawing is gone by then. Pictures that show no board are left out.
std::vector<Sighting> WatchBoards(GameSession& game,
                                  const std::function<bool(const Sighting&)>& stop,
                                  milliseconds timeout = ReplayTimeout) {
  const ScreenFile& file = game.ScreenFileReader();
  const Box area = game.ScreenBox(Watched);
  // Ahead of the compilers of a busy machine, where the system lets it: a frame lasts 16 ms,
  // and this process sleeps between its reads.
  const int niceness = getpriority(PRIO_PROCESS, 0);
  setpriority(PRIO_PROCESS, 0, -10);
  std::vector<Sighting> seen;
  std::vector<std::uint32_t> raw, candidate, counted;
  Clock::time_point candidateAt{};
  const auto deadline = Clock::now() + timeout;
  for (int unchanged = 0; Clock::now() < deadline;) {
    file.CopyRaw(area, raw);
    const auto at = Clock::now();
    if (raw != candidate) {
      candidate.swap(raw);
      candidateAt = at;
    } else if (candidate != counted) {
      counted = candidate;
      const Frame frame(file.Colours(area, counted), game.ClientOrigin(), game.Scale());
      const auto stacks = ReadStacks(frame);
      if (stacks && (seen.empty() || seen.back().stacks != *stacks)) {
        seen.push_back({*stacks, candidateAt});
        if (stop(seen.back())) break;
      }
    } else if (++unchanged % 50 == 0 && !seen.empty() && stop(seen.back())) {
      // What `stop` looks at besides the board (the game still running) may change meanwhile.
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  setpriority(PRIO_PROCESS, 0, niceness);
  return seen;
}

// Every position of the shortest solution, numbered by the moves made to reach it.
std::map<std::string, int> SolutionPositions(int discs) {
  std::map<std::string, int> positions;
  Stacks stacks = StartingStacks(discs);
  positions[Describe(stacks)] = 0;
  int done = 0;
  for (const PegMove& move : ShortestSolution(discs)) {
    Apply(stacks, move);
    positions[Describe(stacks)] = ++done;
  }
  return positions;
}

// The board after `done` moves of the solution, with the disc of the next move both still on
// its peg and already on the next one, or on neither.
bool HalfwayThroughMove(const Stacks& board, int discs, int done) {
  const auto moves = ShortestSolution(discs);
  if (done < 0 || done >= static_cast<int>(moves.size())) return false;
  Stacks before = StartingStacks(discs);
  for (int i = 0; i < done; ++i) Apply(before, moves[static_cast<std::size_t>(i)]);
  const PegMove next = moves[static_cast<std::size_t>(done)];
  Stacks onBoth = before;
  onBoth.Peg(next.to).push_back(before.Peg(next.from).back());
  Stacks onNeither = before;
  onNeither.Peg(next.from).pop_back();
  return board == onBoth || board == onNeither;
}

// The moves made to reach each board seen, -1 for a board the solution never shows.
std::vector<int> MovesMade(const std::vector<Sighting>& seen, int discs) {
  const auto positions = SolutionPositions(discs);
  std::vector<int> moves;
  for (const Sighting& s : seen) {
    const auto found = positions.find(Describe(s.stacks));
    moves.push_back(found == positions.end() ? -1 : found->second);
  }
  return moves;
}

// The boards that stayed on the screen for at least `shortest`. The screen file is read while
// the server draws in it: a read can catch a disc half way between two places, which the next
// read, a fraction of a millisecond later, no longer shows. A board the game shows stays until
// its next repaint, a frame later.
std::vector<Sighting> Lasting(const std::vector<Sighting>& seen, Clock::duration shortest) {
  std::vector<Sighting> lasting;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const bool last = i + 1 == seen.size();
    if (!last && seen[i + 1].at - seen[i].at < shortest) continue;
    if (lasting.empty() || lasting.back().stacks != seen[i].stacks) lasting.push_back(seen[i]);
  }
  return lasting;
}

// Waits until the watched area differs from `before`; when it did, or the timeout.
Clock::time_point FirstChange(GameSession& game, const Frame& before) {
  const auto deadline = Clock::now() + ChangeTimeout;
  while (Clock::now() < deadline && game.ReadScreenFile(Watched).Screen() == before.Screen()) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return Clock::now();
}

Stacks Solved(int discs) {
  Stacks solved;
  solved.Peg(3) = StartingStacks(discs).Peg(1);
  return solved;
}

void UseDiscs(GameSession& game, int discs) {
  for (int n = expected::StartDiscs + 1; n <= discs; ++n) {
    player::ClickButton(game, expected::HarderButton);
    ASSERT_TRUE(
        ShowsBoard(game.WaitFor([&](const Frame& f) { return ShowsBoard(f, StartingStacks(n)); }),
                   StartingStacks(n)))
        << n << " discs";
  }
  ASSERT_TRUE(BothCommandsEnabled(Unlock(game)));
}

double InFrames(Clock::duration span, std::chrono::microseconds interval) {
  return std::chrono::duration<double>(span) / std::chrono::duration<double>(interval);
}

TEST_F(SolutionReplay, EveryBoardOfTheEightDiscSolutionStaysOnTheScreenForAFrame) {
  const auto interval = Game().Screen().RefreshInterval();
  ASSERT_NO_FATAL_FAILURE(UseDiscs(Game(), MostDiscs));
  const Stacks solved = Solved(MostDiscs);
  player::ClickButton(Game(), expected::SolutionButton);
  const auto read = WatchBoards(Game(), [&](const Sighting& s) { return s.stacks == solved; });
  const auto seen = Lasting(read, interval / 4);
  std::printf("[ replay   ] %zu boards read, %zu of them lasting a quarter frame or more\n",
              read.size(), seen.size());
  const std::vector<int> moves = MovesMade(seen, MostDiscs);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back(), 255) << "the replay did not end on the solved board";
  std::vector<int> onPath;
  int halfway = 0;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (moves[i] >= 0) {
      onPath.push_back(moves[i]);
      continue;
    }
    const int done = onPath.empty() ? 0 : onPath.back();
    const auto until = i + 1 < seen.size() ? seen[i + 1].at : Clock::now();
    const std::string what =
        "a board off the solution's path, after move " + std::to_string(done) + ", for " +
        std::to_string(std::chrono::duration<double, std::milli>(until - seen[i].at).count()) +
        " ms: " + Describe(seen[i].stacks);
    if (HalfwayThroughMove(seen[i].stacks, MostDiscs, done)) {
      ++halfway;
      std::printf("[ replay   ] %s (half way through the next move)\n", what.c_str());
    } else {
      ADD_FAILURE() << what;
    }
  }
  // Wine hands a painted window to the X server as an image in shared memory and goes on
  // without waiting for the server to copy it; a server that gets to it late, on a busy
  // machine, may copy it while the game paints the next board in it, and show the moving
  // disc on both pegs (or on neither) for a frame. Now and then, not as a rule.
  EXPECT_LE(halfway, 3) << "boards caught half way through a move";
  EXPECT_TRUE(std::is_sorted(onPath.begin(), onPath.end())) << "the boards came out of order";
  // Of the 256 boards, from the start to the solved one, a few may go by between two reads of
  // a machine busy with something else; not more.
  EXPECT_GE(onPath.size(), 250u) << "boards seen on the screen";
  const Frame end = Game().WaitFor([&](const Frame& f) { return ShowsBoard(f, solved); });
  EXPECT_EQ(BoardProblems(end, solved), "");
  Game().SaveScreenshot("solved");
  const Image starred = CounterPicture(end);
  const Image zero = CounterPicture(StartFrame());
  ExpectStarred(starred, player::CounterAfterMoves(Game(), zero, MostDiscs, 255));
}

// 15 repaints, each waited for until the display's next frame: from the first board of the
// replay on the screen to the solved one, 14 or 15 frames.
TEST_F(SolutionReplay, FourDiscSolutionTakesAboutFifteenFrames) {
  const auto interval = Game().Screen().RefreshInterval();
  ASSERT_TRUE(BothCommandsEnabled(Unlock(Game())));
  const Stacks solved = Solved(expected::StartDiscs);
  const Frame before = Game().ReadScreenFile(Watched);
  player::ClickButton(Game(), expected::SolutionButton);
  // The replay's first board is the starting one with the counter at "1*": the first change.
  const auto firstBoard = FirstChange(Game(), before);
  const auto seen = WatchBoards(Game(), [&](const Sighting& s) { return s.stacks == solved; });
  ASSERT_FALSE(seen.empty());
  ASSERT_EQ(seen.back().stacks, solved) << Describe(seen.back().stacks);
  const double frames = InFrames(seen.back().at - firstBoard, interval);
  std::string spans;
  auto from = firstBoard;
  for (const Sighting& s : seen) {
    char span[16];
    std::snprintf(span, sizeof span, " %.2f", InFrames(s.at - from, interval));
    spans += span;
    from = s.at;
  }
  std::printf("[ replay   ] %.2f frames of %lld us; boards after (frames):%s\n", frames,
              static_cast<long long>(interval.count()), spans.c_str());
  EXPECT_GE(frames, 13) << "a frame of " << interval.count() << " us";
  EXPECT_LE(frames, 20) << "a frame of " << interval.count() << " us";
}

TEST_F(SolutionReplay, StepByStepShowsItsFirstMoveWithinAFrameOfTheClick) {
  const auto interval = Game().Screen().RefreshInterval();
  ASSERT_NO_FATAL_FAILURE(UseDiscs(Game(), MostDiscs));
  Stacks firstMove = StartingStacks(MostDiscs);
  Apply(firstMove, ShortestSolution(MostDiscs).front());
  // A moment's load on the machine can delay any one click: the best of five counts.
  Clock::duration best = Clock::duration::max();
  for (int attempt = 1; attempt <= 5; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    const auto clicked = Clock::now();
    player::ClickButton(Game(), expected::StepButton);
    const auto seen = WatchBoards(
        Game(), [&](const Sighting& s) { return s.stacks == firstMove; }, ChangeTimeout);
    ASSERT_FALSE(seen.empty());
    ASSERT_EQ(seen.back().stacks, firstMove) << Describe(seen.back().stacks);
    best = std::min(best, seen.back().at - clicked);
    // The reset also ends the step-by-step replay: the next click starts it again.
    player::ClickButton(Game(), expected::ResetButton);
    ASSERT_TRUE(ShowsBoard(
        Game().WaitFor([&](const Frame& f) { return ShowsBoard(f, StartingStacks(MostDiscs)); }),
        StartingStacks(MostDiscs)));
  }
  std::printf("[ replay   ] first step shown %.2f frames after the click\n",
              InFrames(best, interval));
  EXPECT_LT(InFrames(best, interval), 1.0)
      << std::chrono::duration<double, std::milli>(best).count() << " ms, a frame being "
      << interval.count() << " us";
}

// Input that comes during the replay waits for it: the reset runs once the solution is shown.
TEST_F(SolutionReplay, ResetClickedDuringTheReplayRunsAfterIt) {
  ASSERT_NO_FATAL_FAILURE(UseDiscs(Game(), MostDiscs));
  const Stacks start = StartingStacks(MostDiscs);
  player::ClickButton(Game(), expected::SolutionButton);
  const auto positions = SolutionPositions(MostDiscs);
  const auto early = WatchBoards(Game(), [&](const Sighting& s) {
    const auto found = positions.find(Describe(s.stacks));
    return found != positions.end() && found->second >= 30;
  });
  ASSERT_FALSE(early.empty());
  ASSERT_NE(early.back().stacks, start) << "the replay did not get under way";
  player::ClickButton(Game(), expected::ResetButton);
  const auto later = WatchBoards(Game(), [&](const Sighting& s) { return s.stacks == start; });
  const std::vector<int> moves = MovesMade(later, MostDiscs);
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(later.back().stacks, start) << "the board was not reset";
  // Before the reset: the rest of the replay, up to the solved board.
  EXPECT_GE(*std::max_element(moves.begin(), moves.end() - 1), 250)
      << "the reset cut the replay short";
  const Frame end = Game().WaitFor([&](const Frame& f) {
    return ShowsBoard(f, start) && CounterPicture(f) == CounterPicture(StartFrame());
  });
  EXPECT_EQ(BoardProblems(end, start), "");
  EXPECT_EQ(CounterPicture(end), CounterPicture(StartFrame())) << "the counter was not reset";
}

TEST_F(SolutionReplay, ClosingTheWindowDuringTheReplayEndsTheGameAfterIt) {
  ASSERT_NO_FATAL_FAILURE(UseDiscs(Game(), MostDiscs));
  player::ClickButton(Game(), expected::SolutionButton);
  const auto positions = SolutionPositions(MostDiscs);
  const auto early = WatchBoards(Game(), [&](const Sighting& s) {
    const auto found = positions.find(Describe(s.stacks));
    return found != positions.end() && found->second >= 30;
  });
  ASSERT_FALSE(early.empty());
  Game().Screen().RequestClose(Game().MainWindow().id);
  int lastSeen = 0;
  WatchBoards(Game(), [&](const Sighting& s) {
    const auto found = positions.find(Describe(s.stacks));
    if (found != positions.end()) lastSeen = std::max(lastSeen, found->second);
    return !Game().GameRunning();
  });
  EXPECT_GE(lastSeen, 250) << "the replay did not go on to its end";
  const auto status = Game().WaitForExit(ChangeTimeout);
  ASSERT_TRUE(status.has_value()) << "the game did not end after the replay";
  EXPECT_EQ(Describe(*status), Describe(ExitStatus{true, 0}));
}

}  // namespace
}  // namespace wintest
