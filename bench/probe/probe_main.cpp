// Starts, watches and drives the game and the Xlib + Xft reference on the X server named by
// DISPLAY, prints the figures as a table and writes them as JSON. scripts/bench gives it a
// private Xvfb and says which X server process to charge the server's CPU time to.
#include "bench/probe/callgrind_bench.h"
#include "bench/probe/drag_bench.h"
#include "bench/probe/idle_bench.h"
#include "bench/probe/peer_bench.h"
#include "bench/probe/replay_bench.h"
#include "bench/probe/report.h"
#include "bench/probe/startup_bench.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

// Command-line settings; any flag that is left out keeps the default given here.
struct Options {
  std::string game, reference, json;
  std::string against;  // empty: the Xlib + Xft reference, with the goals
  std::string goals;    // "section.name<=ratio,...": the goals against that other reference
  std::string gameFile, referenceFile;  // program files whose sizes are compared
  // A pair is one run of the game and one of the reference, taken in turn; motions is the number
  // of pointer motions in each drag.
  int startupPairs = 40;
  int dragPairs = 5;
  int motions = 3000;
  int replayRuns = 9;
  int idlePairs = 3;
  int idleMs = 2000;
  // A value of 0 charges no X server process, and MeasureDrag then reports zero server CPU.
  pid_t server = 0;
  std::string valgrind;  // empty: no callgrind counts
  std::string callgrindDirectory;
  // These are the two drag lengths whose difference gives the per-motion instruction count.
  int shortDrag = 200, longDrag = 1200;
  // Another toolkit's game, measured for its map time and memory beside the game's.
  std::string peer, peerTitle, peerName;
  int peerPairs = 9;
  // The reference is the game too (another build or setting of it), driven as the game is.
  bool referenceIsGame = false;
};

// Prints the accepted flags and exits with status 2, which keeps a malformed command line apart
// from a failed run, which returns 1.
[[noreturn]] void Usage() {
  std::cerr
      << "usage: bench_probe --game PATH --reference PATH --json FILE [--startup-pairs N]\n"
         "  [--drag-pairs N] [--motions N] [--replay-runs N] [--server-pid PID]\n"
         "  [--idle-pairs N] [--idle-ms MS]\n"
         "  [--valgrind PATH --callgrind-dir DIR [--short-drag N] [--long-drag N]]\n"
         "  [--against TEXT]   what the reference is, when not the Xlib + Xft one (no goals)\n"
         "  [--goals section.name<=RATIO,...]   the goals against that reference\n"
         "  [--game-file PATH --reference-file PATH]   compare the sizes of the program files\n"
         "  [--peer PATH --peer-title TITLE [--peer-name TEXT] [--peer-pairs N]]\n"
         "                     another program, found by its window's title, whose map time and\n"
         "                     memory are measured beside the game's\n"
         "  [--reference-is-game 1]   the reference is the game too, driven as the game\n";
  std::exit(2);
}

// Every argument must be a --name flag followed by its value. An argument that does not start with
// --, or a final flag with no value, stops with the usage text. A repeated flag keeps its last
// value.
Options Parse(int argc, char** argv) {
  std::map<std::string, std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string key = argv[i];
    if (key.rfind("--", 0) != 0 || i + 1 >= argc) Usage();
    // The key is stored without its leading dashes, and the value is consumed by advancing i past
    // it.
    given[key.substr(2)] = argv[++i];
  }
  Options o;
  const auto text = [&](const char* key, std::string& into) {
    // A flag that is not given leaves the field's default in place; flags that no lookup asks for
    // are accepted and ignored.
    if (auto it = given.find(key); it != given.end()) into = it->second;
  };
  const auto number = [&](const char* key, int& into) {
    // std::stoi reads a leading integer, so a value such as 12abc is read as 12.
    if (auto it = given.find(key); it != given.end()) into = std::stoi(it->second);
  };
  text("game", o.game);
  text("reference", o.reference);
  text("json", o.json);
  text("against", o.against);
  text("goals", o.goals);
  text("game-file", o.gameFile);
  text("reference-file", o.referenceFile);
  text("valgrind", o.valgrind);
  text("callgrind-dir", o.callgrindDirectory);
  text("peer", o.peer);
  text("peer-title", o.peerTitle);
  text("peer-name", o.peerName);
  number("peer-pairs", o.peerPairs);
  number("startup-pairs", o.startupPairs);
  number("drag-pairs", o.dragPairs);
  number("motions", o.motions);
  number("replay-runs", o.replayRuns);
  number("idle-pairs", o.idlePairs);
  number("idle-ms", o.idleMs);
  number("short-drag", o.shortDrag);
  number("long-drag", o.longDrag);
  // The flag takes a number, and any non-zero value makes the reference be driven as the game is.
  int referenceIsGame = 0;
  number("reference-is-game", referenceIsGame);
  o.referenceIsGame = referenceIsGame != 0;
  int server = 0;
  // The value is read into an int first and then stored as a pid_t.
  number("server-pid", server);
  o.server = server;
  // The game, reference and JSON paths are required; valgrind also needs a profile directory, and
  // a peer needs its window title.
  if (o.game.empty() || o.reference.empty() || o.json.empty()) Usage();
  if (!o.valgrind.empty() && o.callgrindDirectory.empty()) Usage();
  if (!o.peer.empty() && o.peerTitle.empty()) Usage();
  // A peer given without a name is reported under its path.
  if (o.peerName.empty()) o.peerName = o.peer;
  return o;
}

// "startup.wall_ms<=1.25,file.kib<=3" into its names and ratios.
std::map<std::string, double> ParseGoals(const std::string& text) {
  // Splits the text on commas and each item at its first <=. An item without <=, or with no name
  // before it, stops with the usage text. A trailing comma simply ends the loop, but two commas in
  // a row give an empty item and so the usage text. A repeated name keeps its last ratio.
  std::map<std::string, double> goals;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(at, end - at);
    const std::size_t sign = item.find("<=");
    if (sign == std::string::npos || sign == 0) Usage();
    goals[item.substr(0, sign)] = std::stod(item.substr(sign + 2));
    at = end + 1;
  }
  return goals;
}

double FileBytes(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  // A missing or unreadable file is an error, not a size of zero.
  if (error) throw std::runtime_error("cannot read the size of " + path);
  return static_cast<double>(size);
}

void Say(const std::string& what) {
  // Progress goes to standard error, so the table on standard output stays apart from it.
  std::cerr << "bench: " << what << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  // The game is always driven as the game; the reference is driven that way only when
  // --reference-is-game says so.
  const probe::Program game{"game", {o.game}, true};
  const probe::Program reference{"reference", {o.reference}, o.referenceIsGame};
  try {
    probe::XScreen screen;
    probe::Results results;
    // Naming another reference turns the goals off, and ratios given with --goals, which is read
    // next, turn them back on.
    if (!o.against.empty()) {
      results.against = o.against;
      results.goals = false;
    }
    if (!o.goals.empty()) {
      results.ratioGoals = ParseGoals(o.goals);
      results.goals = true;
    }
    // File sizes are compared only when both paths are given; a single path is ignored.
    if (!o.gameFile.empty() && !o.referenceFile.empty()) {
      results.gameFileBytes = FileBytes(o.gameFile);
      results.referenceFileBytes = FileBytes(o.referenceFile);
    }
    results.screenWidth = screen.Bounds().width;
    results.screenHeight = screen.Bounds().height;

    Say("start-up, " + std::to_string(o.startupPairs) + " alternating pairs");
    results.startup = probe::MeasureStartups(screen, game, reference, o.startupPairs, o.server);

    Say("idle, " + std::to_string(o.idlePairs) + " alternating pairs");
    results.idle = probe::MeasureIdle(screen, game, reference, o.idlePairs,
                                      std::chrono::milliseconds(o.idleMs));

    Say("drag, " + std::to_string(o.dragPairs) + " alternating pairs of " +
        std::to_string(o.motions) + " motions");
    // The program that goes first alternates from round to round, so neither one always runs
    // first. Each wait within a drag gets 20 seconds.
    for (int i = 0; i < o.dragPairs; ++i) {
      const auto timeout = std::chrono::seconds(20);
      if (i % 2 == 0) {
        results.gameDrag.push_back(probe::MeasureDrag(screen, game, o.motions, o.server, timeout));
        results.referenceDrag.push_back(
            probe::MeasureDrag(screen, reference, o.motions, o.server, timeout));
      } else {
        results.referenceDrag.push_back(
            probe::MeasureDrag(screen, reference, o.motions, o.server, timeout));
        results.gameDrag.push_back(probe::MeasureDrag(screen, game, o.motions, o.server, timeout));
      }
    }

    Say("replay, " + std::to_string(o.replayRuns) + " runs");
    // Replay runs drive only the game.
    for (int i = 0; i < o.replayRuns; ++i) {
      results.replay.push_back(probe::MeasureReplay(screen, game));
    }

    if (!o.peer.empty()) {
      Say("beside " + o.peerName + ", " + std::to_string(o.peerPairs) + " alternating pairs");
      results.peerName = o.peerName;
      results.peer =
          probe::MeasurePeer(screen, game, {o.peerName, {o.peer}, o.peerTitle}, o.peerPairs);
    }

    if (!o.valgrind.empty()) {
      Say("instruction counts under callgrind");
      results.instructions = probe::CountInstructions(
          screen, game, reference, o.valgrind, o.callgrindDirectory, o.shortDrag, o.longDrag);
    }

    // Results are printed and written only after every measurement has finished; an exception in
    // any stage skips both and returns 1.
    probe::PrintTable(results, std::cout);
    probe::WriteJson(results, o.json);
    std::cout << "\nJSON: " << o.json << "\n";
  } catch (const std::exception& e) {
    std::cerr << "bench: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
