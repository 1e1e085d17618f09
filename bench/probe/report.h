#pragma once

#include "bench/probe/callgrind_bench.h"
#include "bench/probe/drag_bench.h"
#include "bench/probe/idle_bench.h"
#include "bench/probe/peer_bench.h"
#include "bench/probe/replay_bench.h"
#include "bench/probe/startup_bench.h"

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace probe {

struct Results {
  // What the game is measured against. The goals are set against the Xlib + Xft reference; a
  // run against another yardstick reports its figures without them.
  std::string against = "the Xlib + Xft reference";
  bool goals = true;
  // Goals of another yardstick, "section.name" to the largest ratio, that replace the Xlib +
  // Xft ones: the figures not named have none.
  std::map<std::string, double> ratioGoals;
  // The sizes of the two program files, in bytes, when given (0: not measured).
  double gameFileBytes = 0, referenceFileBytes = 0;
  int screenWidth = 0, screenHeight = 0;
  std::vector<StartupPair> startup;
  // Drag runs of the game and the reference, in alternating pairs.
  std::vector<DragSample> gameDrag, referenceDrag;
  std::vector<ReplaySample> replay;
  // CPU time with the window up and nothing happening, in alternating pairs.
  std::vector<IdlePair> idle;
  std::optional<InstructionCounts> instructions;
  // Map time and memory of the game and of another toolkit's game, in alternating pairs.
  std::string peerName;
  std::vector<PeerPair> peer;
};

// The figures as a table for a person, and the same figures as JSON for a machine.
void PrintTable(const Results& results, std::ostream& out);
void WriteJson(const Results& results, const std::string& path);

}  // namespace probe
