#include "bench/probe/idle_bench.h"

#include "bench/probe/stats.h"

#include <stdexcept>
#include <thread>

namespace probe {

namespace {

// Whatever a program does just after its first paint (its first idle round, a deferred
// question to a bus) is start-up, not idling.
constexpr auto Settle = std::chrono::milliseconds(500);

double IdleCpuMsPerSecond(XScreen& screen, const Program& program, std::chrono::milliseconds span) {
  ProgramSession session(screen, program, std::chrono::seconds(20));
  std::this_thread::sleep_for(Settle);
  const double before = session.Process().CpuNs();
  std::this_thread::sleep_for(span);
  const double spent = session.Process().CpuNs() - before;
  if (!session.Close(std::chrono::seconds(5))) {
    throw std::runtime_error(program.name + " did not end when its window was closed");
  }
  return spent / 1e6 / (static_cast<double>(span.count()) / 1000.0);
}

}  // namespace

std::vector<IdlePair> MeasureIdle(XScreen& screen, const Program& game, const Program& reference,
                                  int pairs, std::chrono::milliseconds span) {
  return Alternating<IdlePair>(
      pairs, [&] { return IdleCpuMsPerSecond(screen, game, span); },
      [&] { return IdleCpuMsPerSecond(screen, reference, span); });
}

}  // namespace probe
