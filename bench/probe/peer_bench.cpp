// Before any X header.
#include "bench/board_layout.h"

#include "bench/probe/peer_bench.h"

#include <stdexcept>
#include <thread>

namespace probe {

namespace {

constexpr auto Settle = std::chrono::seconds(2);

MapSample MapAndClose(XScreen& screen, const std::vector<std::string>& argv,
                      const std::string& title, bool shareOutput) {
  screen.ForgetMappedWindows();
  x11::ProcessOptions options;
  options.command = argv;
  options.shareOutput = shareOutput;
  ChildProcess process(options);
  const auto deadline = process.Started() + std::chrono::seconds(30);
  const std::optional<WindowId> window = screen.WaitForMappedWindow(title, deadline);
  if (!window) throw std::runtime_error(argv.front() + ": no window \"" + title + "\" mapped");
  MapSample sample;
  sample.mapMs = MsSince(process.Started());
  // A toolkit may finish setting up after its window is mapped (themes, icons, its first
  // drawing): each program is left that long before it is closed, the way a player closes it.
  std::this_thread::sleep_for(Settle);
  screen.RequestClose(*window);
  if (!process.WaitForExit(std::chrono::seconds(10))) {
    process.Stop(std::chrono::milliseconds(0));
    throw std::runtime_error(argv.front() + " did not end when its window was closed");
  }
  // Linux reports the peak resident set in KiB.
  sample.peakRssMiB = static_cast<double>(process.Usage().ru_maxrss) / 1024.0;
  return sample;
}

}  // namespace

std::vector<PeerPair> MeasurePeer(XScreen& screen, const Program& game, const Peer& peer,
                                  int pairs) {
  const std::string& gameTitle = layout::main_window::Window.caption;
  std::vector<PeerPair> results;
  for (int i = 0; i < pairs; ++i) {
    PeerPair pair;
    // The other toolkit's warnings (no accessibility bus, no settings daemon) are not ours.
    if (i % 2 == 0) {
      pair.game = MapAndClose(screen, game.argv, gameTitle, true);
      pair.peer = MapAndClose(screen, peer.argv, peer.title, false);
    } else {
      pair.peer = MapAndClose(screen, peer.argv, peer.title, false);
      pair.game = MapAndClose(screen, game.argv, gameTitle, true);
    }
    results.push_back(pair);
  }
  return results;
}

}  // namespace probe
