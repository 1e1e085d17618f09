// Before any X header.
#include "bench/board_layout.h"

#include "bench/probe/replay_bench.h"

#include "bench/probe/stats.h"

#include <stdexcept>

namespace probe {

namespace {

namespace ui = layout::main_window;

// One limit serves every wait in this file: the session start, each "harder" step, the "Solution"
// button enabling, and the replay.
constexpr auto Timeout = std::chrono::seconds(20);

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("replay: ") + what);
}

void SetUpLargestBoard(ProgramSession& s) {
  BoardView& board = s.Board();
  // Clicks once for each disc above StartDiscs, waiting each time until peg 1 shows the new count,
  // so no click runs ahead of the game.
  for (int discs = board::StartDiscs + 1; discs <= board::MaxDiscs; ++discs) {
    s.Click(bench_layout::HarderButton.bounds);
    Require(s.WaitUntil([&] { return board.PegShows(1, discs); }, Timeout), "harder");
  }
  // The rules box's client area starts inside its two-pixel border.
  constexpr int Border = 2;
  const auto spot = ui::HiddenSpot;
  // Clicks the middle of HiddenSpot, whose coordinates are relative to the rules box's client
  // area, so Memo1's origin and its border are added.
  s.Click(ui::Memo1.bounds.left + Border + (spot.left + spot.right) / 2,
          ui::Memo1.bounds.top + Border + (spot.top + spot.bottom) / 2);
  Require(s.WaitUntil([&] { return board.ButtonEnabled(bench_layout::SolutionButton.bounds); },
                      Timeout),
          "the hidden spot did not enable \"Solution\"");
}

void TimeReplay(ProgramSession& s, ReplaySample& sample) {
  BoardView& board = s.Board();
  // The CPU reading is taken before the click, so the game's handling of the click itself is
  // counted.
  const double cpuBefore = s.Process().CpuNs();
  const auto start = Clock::now();
  s.Click(bench_layout::SolutionButton.bounds);
  // Looking at the screen costs the server time the game is waiting for: at most once a
  // millisecond.
  const bool solved = s.WaitUntil(
      [&] {
        // The board is solved when every disc is on peg 3 and pegs 1 and 2 are empty.
        return board.PegShows(3, board::MaxDiscs) && board.PegShows(1, 0) && board.PegShows(2, 0);
      },
      Timeout, std::chrono::microseconds(1000));
  Require(solved, "the solution did not end on the third peg");
  sample.replayWallMs = MsSince(start);
  sample.replayCpuMs = (s.Process().CpuNs() - cpuBefore) / 1e6;
}

}  // namespace

ReplaySample MeasureReplay(XScreen& screen, const Program& game) {
  ProgramSession s(screen, game, Timeout);
  SetUpLargestBoard(s);
  ReplaySample sample;
  // The shortest solution for n discs takes 2^n - 1 moves; e.g. 8 discs take 255 moves.
  sample.moves = (1 << board::MaxDiscs) - 1;
  sample.frameMs =
      std::chrono::duration<double, std::milli>(screen.RefreshInterval()).count();
  TimeReplay(s, sample);
  // Close returns empty if the game had to be killed, which fails the run.
  Require(s.Close(std::chrono::seconds(5)).has_value(), "the game did not end when closed");
  return sample;
}

}  // namespace probe
