// Before any X header.
#include "bench/board_layout.h"

#include "bench/probe/replay_bench.h"

#include "bench/probe/stats.h"

#include <stdexcept>

namespace probe {

namespace {

namespace ui = layout::main_window;

constexpr auto Timeout = std::chrono::seconds(20);

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("replay: ") + what);
}

void SetUpLargestBoard(ProgramSession& s) {
  BoardView& board = s.Board();
  for (int discs = board::StartDiscs + 1; discs <= board::MaxDiscs; ++discs) {
    s.Click(bench_layout::HarderButton.bounds);
    Require(s.WaitUntil([&] { return board.PegShows(1, discs); }, Timeout), "harder");
  }
  // The rules box's client area starts inside its two-pixel border.
  constexpr int Border = 2;
  const auto spot = ui::HiddenSpot;
  s.Click(ui::Memo1.bounds.left + Border + (spot.left + spot.right) / 2,
          ui::Memo1.bounds.top + Border + (spot.top + spot.bottom) / 2);
  Require(s.WaitUntil([&] { return board.ButtonEnabled(bench_layout::SolutionButton.bounds); },
                      Timeout),
          "the hidden spot did not enable \"Solution\"");
}

void TimeExposures(ProgramSession& s, int count, ReplaySample& sample) {
  XScreen& screen = s.Screen();
  const Area window = screen.Geometry(s.MainWindow());
  const double whole = static_cast<double>(window.width) * window.height;
  screen.TakeDamage();
  const double cpuBefore = s.Process().CpuNs();
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) {
    std::vector<Area> drawn;
    screen.ExposeAll(s.MainWindow());
    const bool covered = s.WaitUntil(
        [&] {
          const std::vector<Area> more = screen.TakeDamage();
          drawn.insert(drawn.end(), more.begin(), more.end());
          return UnionArea(drawn) >= whole;
        },
        Timeout);
    Require(covered, "an exposure was not repainted over the whole window");
  }
  sample.exposeWallMs = MsSince(start);
  sample.exposeCpuMs = (s.Process().CpuNs() - cpuBefore) / 1e6;
}

void TimeReplay(ProgramSession& s, ReplaySample& sample) {
  BoardView& board = s.Board();
  s.Screen().TakeDamage();
  const double cpuBefore = s.Process().CpuNs();
  const auto start = Clock::now();
  s.Click(bench_layout::SolutionButton.bounds);
  // Looking at the screen costs the server time the game is waiting for: at most once a
  // millisecond.
  const bool solved = s.WaitUntil(
      [&] {
        return board.PegShows(3, board::MaxDiscs) && board.PegShows(1, 0) && board.PegShows(2, 0);
      },
      Timeout, std::chrono::microseconds(1000));
  Require(solved, "the solution did not end on the third peg");
  sample.replayWallMs = MsSince(start);
  sample.replayCpuMs = (s.Process().CpuNs() - cpuBefore) / 1e6;
}

}  // namespace

ReplaySample MeasureReplay(XScreen& screen, const Program& game, bool exposeFirst) {
  ProgramSession s(screen, game, Timeout);
  SetUpLargestBoard(s);
  ReplaySample sample;
  sample.repaints = (1 << board::MaxDiscs) - 1;
  sample.exposeFirst = exposeFirst;
  if (exposeFirst) {
    TimeExposures(s, sample.repaints, sample);
    TimeReplay(s, sample);
  } else {
    TimeReplay(s, sample);
    TimeExposures(s, sample.repaints, sample);
  }
  Require(s.Close(std::chrono::seconds(5)).has_value(), "the game did not end when closed");
  return sample;
}

}  // namespace probe
