#pragma once

#include "bench/probe/program_session.h"

#include <sys/types.h>

#include <chrono>

namespace probe {

struct DragSample {
  int motions = 0;
  int discWidth = 0;
  double cpuUsPerMotion = 0;        // the program's CPU time per motion event
  double serverCpuUsPerMotion = 0;  // the X server's, probe's reads included
  double roundTripUsPerMotion = 0;  // motion sent to new position seen, probe included
  double areaPercent = 0;           // mean area drawn on per motion, % of the client area
  double maxAreaPercent = 0;
};

// Drags the widest disc through `motions` pointer motions with real input, one at a time:
// each motion is sent only once the previous one shows on the screen, so that every motion
// event is handled and painted on its own. The game first gets its widest disc free (two discs,
// the smaller one moved to the third peg); the reference's lies at the bottom of its stack and
// is lifted from there.
DragSample MeasureDrag(XScreen& screen, const Program& program, int motions, pid_t server,
                       std::chrono::milliseconds timeout);

}  // namespace probe
