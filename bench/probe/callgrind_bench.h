#pragma once

#include "bench/probe/program_session.h"

#include <string>

namespace probe {

// Instruction counts under callgrind: unlike times, they come out the same on a busy machine
// and an idle one.
struct InstructionCounts {
  double gameStartup = 0;  // start, first complete board, close, exit
  double referenceStartup = 0;
  double gamePerMotion = 0;  // the difference between a long and a short drag, per motion
  double referencePerMotion = 0;
  int shortDrag = 0, longDrag = 0;
  std::string directory;  // where the profiles are kept, for callgrind_annotate
};

InstructionCounts CountInstructions(XScreen& screen, const Program& game, const Program& reference,
                                    const std::string& valgrind, const std::string& directory,
                                    int shortDrag, int longDrag);

}  // namespace probe
