#pragma once

#include "bench/probe/program_session.h"

#include <string>
#include <vector>

namespace probe {

// A game a Linux player might start instead: a program of another toolkit, found by the title
// of the window it maps.
struct Peer {
  std::string name;
  std::vector<std::string> argv;
  std::string title;
};

struct MapSample {
  double mapMs = 0;       // process start to its window being mapped
  double peakRssMiB = 0;  // the most memory it held, until it was closed
};

struct PeerPair {
  MapSample game, peer;
};

// `pairs` runs of the game and the peer, alternating which goes first. Each is started, left
// two seconds once its window is mapped, closed the way a window manager closes a window, and
// waited for.
std::vector<PeerPair> MeasurePeer(XScreen& screen, const Program& game, const Peer& peer,
                                  int pairs);

}  // namespace probe
