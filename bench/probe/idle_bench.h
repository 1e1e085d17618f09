#pragma once

#include "bench/probe/program_session.h"

#include <chrono>
#include <vector>

namespace probe {

struct IdlePair {
  // CPU time spent per second of wall time with the window up and nothing happening, in ms.
  double game = 0, reference = 0;
};

// `pairs` runs of each, alternating: started, left alone a moment to settle, then watched
// for `span` with no input.
std::vector<IdlePair> MeasureIdle(XScreen& screen, const Program& game, const Program& reference,
                                  int pairs, std::chrono::milliseconds span);

}  // namespace probe
