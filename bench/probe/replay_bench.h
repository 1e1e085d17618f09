#pragma once

#include "bench/probe/program_session.h"

#include <sys/types.h>

namespace probe {

struct ReplaySample {
  int repaints = 0;
  double replayWallMs = 0;  // click on "Solution" to the solved board on the screen
  double replayCpuMs = 0;   // the game's CPU time over the same span
  double exposeWallMs = 0;  // as many whole-window exposures, each waited for
  double exposeCpuMs = 0;
  bool exposeFirst = false;
};

// The full solution of the largest board, each of its moves repainted and waited for, against
// as many repaints of the whole window of the same game, forced from outside: the probe
// exposes the entire window (XClearArea with exposures) and waits until the game has drawn
// over all of it, before the next one. Both are whole-window paints that the game finishes and
// the server carries out one after the other; an exposure is the plainest one the window
// system can ask of it.
ReplaySample MeasureReplay(XScreen& screen, const Program& game, bool exposeFirst);

}  // namespace probe
