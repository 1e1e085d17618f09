#pragma once

#include "bench/probe/program_session.h"

#include <sys/types.h>

namespace probe {

struct ReplaySample {
  int moves = 0;
  double replayWallMs = 0;  // click on "Solution" to the solved board on the screen
  double replayCpuMs = 0;   // the game's CPU time over the same span
  double frameMs = 0;       // the display's refresh interval, measured just before
};

// The full solution of the largest board, each of its moves shown for a frame of the display
// and no longer: its wall time against as many frames of the display, whose interval is read
// from the server's own frame counter in the same run, and the game's CPU time against that
// wall time (waiting for a frame must sleep, not spin).
ReplaySample MeasureReplay(XScreen& screen, const Program& game);

}  // namespace probe
