/*
 * Counts the instructions the game and the reference execute by running each one wrapped in
 * valgrind's callgrind tool. Each run writes a profile into the given directory, and its total is
 * read back from that file. Start-up is counted from a run that only opens and closes the program.
 * The per-motion cost comes from two drags of different lengths, so that fixed costs cancel.
 * Profile names carry the program's name, and for drags also the motion count, so no run
 * overwrites another.
 */
#include "bench/probe/callgrind_bench.h"

#include "bench/probe/drag_bench.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace probe {

namespace {

// Valgrind runs a program some fifty times slower.
constexpr auto Timeout = std::chrono::seconds(180);

Program UnderCallgrind(const Program& program, const std::string& valgrind,
                       const std::string& file) {
  // The program is copied so that everything except its command line stays as given; valgrind and
  // its options come first, followed by the original argv.
  Program wrapped = program;
  // Valgrind's own report goes beside the profile, not into the table.
  wrapped.argv = {valgrind, "--tool=callgrind", "--callgrind-out-file=" + file,
                  "--log-file=" + file + ".log"};
  wrapped.argv.insert(wrapped.argv.end(), program.argv.begin(), program.argv.end());
  return wrapped;
}

double TotalInstructions(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    for (const char* key : {"totals:", "summary:"}) {
      // Only lines beginning with totals: or summary: count. The first such line whose next field
      // parses as a number supplies the total.
      if (line.rfind(key, 0) != 0) continue;
      std::istringstream fields(line.substr(std::string(key).size()));
      double total = 0;
      if (fields >> total) return total;
    }
  }
  // A profile that has neither line, or a file that cannot be read, is treated as an error rather
  // than a count of zero.
  throw std::runtime_error("no instruction total in " + file);
}

double StartupInstructions(XScreen& screen, const Program& program, const std::string& valgrind,
                           const std::string& directory) {
  const std::string file = directory + "/startup-" + program.name + ".callgrind";
  ProgramSession session(screen, UnderCallgrind(program, valgrind, file), Timeout);
  if (!session.Close(Timeout)) throw std::runtime_error(program.name + " under callgrind hung");
  return TotalInstructions(file);
}

double DragInstructions(XScreen& screen, const Program& program, const std::string& valgrind,
                        const std::string& directory, int motions) {
  const std::string file =
      directory + "/drag-" + program.name + "-" + std::to_string(motions) + ".callgrind";
  MeasureDrag(screen, UnderCallgrind(program, valgrind, file), motions, 0, Timeout);
  return TotalInstructions(file);
}

}  // namespace

InstructionCounts CountInstructions(XScreen& screen, const Program& game, const Program& reference,
                                    const std::string& valgrind, const std::string& directory,
                                    int shortDrag, int longDrag) {
  InstructionCounts counts;
  counts.shortDrag = shortDrag;
  counts.longDrag = longDrag;
  counts.directory = directory;
  counts.gameStartup = StartupInstructions(screen, game, valgrind, directory);
  counts.referenceStartup = StartupInstructions(screen, reference, valgrind, directory);
  // Start-up, set-up, press and close cost the same in both runs and cancel out.
  const auto perMotion = [&](const Program& program) {
    const double few = DragInstructions(screen, program, valgrind, directory, shortDrag);
    const double many = DragInstructions(screen, program, valgrind, directory, longDrag);
    // Example: 1,000,000 instructions at 200 motions and 3,000,000 at 1200 give (3,000,000 −
    // 1,000,000) / 1000 = 2000 instructions per motion.
    return (many - few) / (longDrag - shortDrag);
  };
  counts.gamePerMotion = perMotion(game);
  counts.referencePerMotion = perMotion(reference);
  return counts;
}

}  // namespace probe
