/*
 * Measures one program's start-up per session. It opens a ProgramSession, which returns once the
 * first full board is seen, and takes its map, paint and CPU figures along with the X server's CPU
 * over the same span. It then closes the program and reads peak memory from the exit usage.
 * MeasureStartups runs the game and the reference through Alternating.
 */
#include "bench/probe/startup_bench.h"

#include "bench/probe/stats.h"

#include <stdexcept>

namespace probe {

namespace {

StartupSample MeasureStartup(XScreen& screen, const Program& program, pid_t server) {
  // A server pid of 0 or less means the server is not measured, and its figure stays 0.
  const double serverBefore = server > 0 ? ProcessCpuNs(server) : 0;
  ProgramSession session(screen, program, std::chrono::seconds(20));
  StartupSample sample;
  // Read once the constructor has returned, so it spans from before the fork until just after the
  // board was seen.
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
  return Alternating<StartupPair>(
      pairs, [&] { return MeasureStartup(screen, game, server); },
      [&] { return MeasureStartup(screen, reference, server); });
}

}  // namespace probe
