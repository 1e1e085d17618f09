// Before any X header.
#include "bench/board_layout.h"

#include "bench/probe/drag_bench.h"

#include "bench/probe/stats.h"

#include <algorithm>
#include <stdexcept>

namespace probe {

namespace {

namespace ui = layout::main_window;

// A triangle wave from 0 up to `amplitude` and back, one step per motion.
int Triangle(int i, int amplitude) {
  const int m = i % (2 * amplitude);
  return m <= amplitude ? m : 2 * amplitude - m;
}

// Where the pointer is, relative to the press, after motion `i`: back and forth over the first
// two pegs, rising and falling, short of the disc that the game's set-up leaves on the third.
int PathX(int i) {
  return 2 * Triangle(i, 110);
}
int PathY(int i) {
  return -Triangle(i, 60);
}

int CentredLeft(const forms::Rect& peg, int width) {
  return peg.left - width / 2 + peg.width / 2;
}

void Require(bool ok, const Program& program, const char* what) {
  if (!ok) throw std::runtime_error(program.name + ": " + what);
}

// Two discs, the smaller one moved onto the third peg: the widest disc is then on top.
void FreeWidestDisc(ProgramSession& s, const Program& program, std::chrono::milliseconds timeout) {
  BoardView& board = s.Board();
  s.Click(bench_layout::EasierButton.bounds);
  Require(s.WaitUntil([&] { return board.PegShows(1, 3); }, timeout), program, "easier once");
  s.Click(bench_layout::EasierButton.bounds);
  Require(s.WaitUntil([&] { return board.PegShows(1, 2); }, timeout), program, "easier twice");
  const forms::Rect& from = ui::Shape1.bounds;
  const forms::Rect& to = ui::Shape3.bounds;
  const int discHeight = ui::Shape4.bounds.height;
  const int y = from.Bottom() - 2 * discHeight + discHeight / 2;
  const int fromX = from.left + from.width / 2, toX = to.left + to.width / 2;
  s.MoveTo(fromX, y);
  s.Press();
  constexpr int Steps = 16;
  for (int k = 1; k <= Steps; ++k) s.MoveTo(fromX + (toX - fromX) * k / Steps, y);
  // FLTK hands on only the last of the motions queued before a release, after the release:
  // the disc has to be seen over the peg before letting go.
  const int width = ui::Shape4.bounds.width - board::WidthStep;
  Require(s.WaitUntil(
              [&] { return board.DiscShows(CentredLeft(to, width), y - discHeight / 2, width); },
              timeout),
          program, "the smaller disc did not follow the pointer");
  s.Release();
  Require(s.WaitUntil([&] { return board.PegShows(3, 1) && board.PegShows(1, 1); }, timeout),
          program, "the smaller disc never reached the third peg");
}

}  // namespace

DragSample MeasureDrag(XScreen& screen, const Program& program, int motions, pid_t server,
                       std::chrono::milliseconds timeout) {
  ProgramSession s(screen, program, timeout);
  if (program.isGame) FreeWidestDisc(s, program, timeout);
  BoardView& board = s.Board();

  const forms::Rect& peg = ui::Shape1.bounds;
  const int width = ui::Shape4.bounds.width, height = ui::Shape4.bounds.height;
  const int homeLeft = CentredLeft(peg, width), homeTop = peg.Bottom() - height;
  const int pressX = homeLeft + width / 2, pressY = homeTop + height / 2;
  s.MoveTo(pressX, pressY);
  s.Press();
  // Whatever the press painted is not the drag's.
  s.WaitUntil([] { return false; }, std::chrono::milliseconds(50));
  screen.TakeDamage();

  std::vector<double> areas;
  const double clientPixels = board.ClientPixels();
  const double serverBefore = server > 0 ? ProcessCpuNs(server) : 0;
  const double cpuBefore = s.Process().CpuNs();
  const auto start = Clock::now();
  for (int i = 1; i <= motions; ++i) {
    s.MoveTo(pressX + PathX(i), pressY + PathY(i));
    const int left = homeLeft + PathX(i), top = homeTop + PathY(i);
    Require(s.WaitUntil([&] { return board.DiscShows(left, top, width); }, timeout), program,
            "the disc did not follow the pointer");
    areas.push_back(UnionArea(screen.TakeDamage()) / clientPixels * 100.0);
  }
  const double elapsedUs = MsSince(start) * 1000.0;
  const double cpuNs = s.Process().CpuNs() - cpuBefore;
  const double serverNs = server > 0 ? ProcessCpuNs(server) - serverBefore : 0;
  s.Release();

  DragSample sample;
  sample.motions = motions;
  sample.discWidth = width;
  sample.cpuUsPerMotion = cpuNs / 1e3 / motions;
  sample.serverCpuUsPerMotion = serverNs / 1e3 / motions;
  sample.roundTripUsPerMotion = elapsedUs / motions;
  double sum = 0;
  for (double a : areas) sum += a;
  sample.areaPercent = areas.empty() ? 0 : sum / static_cast<double>(areas.size());
  sample.maxAreaPercent = areas.empty() ? 0 : *std::max_element(areas.begin(), areas.end());
  if (!s.Close(std::chrono::seconds(30))) {
    throw std::runtime_error(program.name + " did not end when its window was closed");
  }
  return sample;
}

}  // namespace probe
