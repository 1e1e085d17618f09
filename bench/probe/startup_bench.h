#pragma once

#include "bench/probe/program_session.h"

#include <sys/types.h>

#include <vector>

namespace probe {

struct StartupSample {
  double wallMs = 0;       // process start to the whole board on the screen
  double cpuMs = 0;        // the program's CPU time by then
  double serverCpuMs = 0;  // the X server's CPU time over the same span
  double mapMs = 0;        // process start to its window being mapped
  double peakRssMiB = 0;   // the most memory the program held, until it was closed
};

struct StartupPair {
  StartupSample game, reference;
};

// `pairs` runs of each, alternating, and swapping which goes first at every pair so that
// neither always meets a cold or a warm machine.
std::vector<StartupPair> MeasureStartups(XScreen& screen, const Program& game,
                                         const Program& reference, int pairs, pid_t server);

}  // namespace probe
