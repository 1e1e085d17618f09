#include "bench/probe/startup_bench.h"

#include <stdexcept>

namespace probe {

namespace {

StartupSample MeasureStartup(XScreen& screen, const Program& program, pid_t server) {
  const double serverBefore = server > 0 ? ProcessCpuNs(server) : 0;
  ProgramSession session(screen, program, std::chrono::seconds(20));
  StartupSample sample;
  sample.serverCpuMs = server > 0 ? (ProcessCpuNs(server) - serverBefore) / 1e6 : 0;
  sample.wallMs = session.FirstPaintMs();
  sample.cpuMs = session.CpuAtFirstPaintMs();
  sample.mapMs = session.MapMs();
  const auto exit = session.Close(std::chrono::seconds(5));
  if (!exit) throw std::runtime_error(program.name + " did not end when its window was closed");
  // Linux reports the peak resident set in KiB.
  sample.peakRssMiB = static_cast<double>(exit->usage.ru_maxrss) / 1024.0;
  return sample;
}

}  // namespace

std::vector<StartupPair> MeasureStartups(XScreen& screen, const Program& game,
                                         const Program& reference, int pairs, pid_t server) {
  std::vector<StartupPair> results;
  for (int i = 0; i < pairs; ++i) {
    StartupPair pair;
    if (i % 2 == 0) {
      pair.game = MeasureStartup(screen, game, server);
      pair.reference = MeasureStartup(screen, reference, server);
    } else {
      pair.reference = MeasureStartup(screen, reference, server);
      pair.game = MeasureStartup(screen, game, server);
    }
    results.push_back(pair);
  }
  return results;
}

}  // namespace probe
