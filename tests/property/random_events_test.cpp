// Long seeded runs of raw events against the referee's model of the game.
//
// BRISAQUE_PROPERTY_SEED picks another run (decimal); BRISAQUE_PROPERTY_EVENTS changes its
// length. A failure names the seed of the one game that failed, so that game alone can be run
// again, and prints the last events and a shortened sequence that still fails, as C++ lines.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/property/game_referee.h"
#include "tests/support/event_decoder.h"

#if defined(__SANITIZE_ADDRESS__)
#define BRISAQUE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRISAQUE_UNDER_ASAN 1
#endif
#endif
#ifdef BRISAQUE_UNDER_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

constexpr std::uint64_t DefaultSeed = 20240615;
constexpr long DefaultEvents = 1'000'000;
// Short enough that a failing game shrinks quickly, long enough for counters past 255 and for
// the disc count to wander between its limits many times.
constexpr long EventsPerGame = 5'000;
constexpr std::size_t TraceLength = 16;
// Game g of a run with seed s is seeded with s + g * GameStride, so runs of nearby seeds share
// no games, and a failing game's own seed makes it the first game of a new run.
constexpr std::uint64_t GameStride = 0x9E3779B97F4A7C15;

std::uint64_t SeedFromEnvironment() {
  const char* text = std::getenv("BRISAQUE_PROPERTY_SEED");
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : DefaultSeed;
}

long EventsFromEnvironment() {
  const char* text = std::getenv("BRISAQUE_PROPERTY_EVENTS");
  return text != nullptr && *text != '\0' ? std::strtol(text, nullptr, 10) : DefaultEvents;
}

// Where the run is and what it did last, for the report of a failure and of a crash.
struct FlightRecorder {
  std::uint64_t gameSeed = 0;
  long eventInGame = 0;
  std::array<GameEvent, TraceLength> last{};

  void Record(const GameEvent& e) { last[static_cast<std::size_t>(eventInGame) % TraceLength] = e; }

  std::string Trace() const {
    std::ostringstream out;
    const long first = eventInGame + 1 > static_cast<long>(TraceLength)
                           ? eventInGame + 1 - static_cast<long>(TraceLength)
                           : 0;
    for (long i = first; i <= eventInGame; ++i) {
      out << "  /* " << i << " */ " << Describe(last[static_cast<std::size_t>(i) % TraceLength])
          << "\n";
    }
    return out.str();
  }

  std::string Where() const {
    return "game seed " + std::to_string(gameSeed) +
           " (BRISAQUE_PROPERTY_SEED=" + std::to_string(gameSeed) + " replays it first), event " +
           std::to_string(eventInGame);
  }
};

FlightRecorder* flight = nullptr;

// A crash leaves no test failure to read, so say where the run was before dying. Formatting
// here is not signal-safe, but the process is lost anyway and this is the only clue.
void ReportCrash() {
  FlightRecorder* recorder = std::exchange(flight, nullptr);
  if (recorder == nullptr) return;
  const std::string report =
      "crashed at " + recorder->Where() + "; last events:\n" + recorder->Trace();
  std::fputs(report.c_str(), stderr);
  std::fflush(stderr);
}

void OnFatalSignal(int signal) {
  ReportCrash();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void WatchForCrashes() {
  // AddressSanitizer handles the memory faults itself, prints its report and then calls back;
  // an undefined-behaviour report ends in abort() (see below) whichever runtime printed it.
  std::signal(SIGABRT, OnFatalSignal);
#ifdef BRISAQUE_UNDER_ASAN
  __sanitizer_set_death_callback(ReportCrash);
#else
  for (int s : {SIGSEGV, SIGFPE, SIGILL}) std::signal(s, OnFatalSignal);
#ifdef SIGBUS  // Windows has no bus error
  std::signal(SIGBUS, OnFatalSignal);
#endif
#endif
}

std::string Replayable(const std::vector<GameEvent>& events) {
  std::string out = "  TForm1& form = *game.form;\n  auto& pointer = form.Pointer();\n";
  for (const GameEvent& e : events) out += "  " + Describe(e) + "\n";
  return out;
}

void Add(Reached& sum, const Reached& r) {
  for (std::size_t p = 0; p < 3; ++p) sum.accepted[p] += r.accepted[p];
  sum.refused += r.refused;
  sum.refusedOnNarrower += r.refusedOnNarrower;
  sum.acceptedOnZoneBound += r.acceptedOnZoneBound;
  sum.refusedJustOutside += r.refusedJustOutside;
  sum.stuckMoves += r.stuckMoves;
  sum.buriedPresses += r.buriedPresses;
  sum.frozenPresses += r.frozenPresses;
  sum.releasesByCommand += r.releasesByCommand;
  sum.wins += r.wins;
  sum.fullSolutions += r.fullSolutions;
  sum.steps += r.steps;
  sum.stepsPastTheEnd += r.stepsPastTheEnd;
  sum.spotToggles += r.spotToggles;
  sum.harderAtEight += r.harderAtEight;
  sum.easierAtTwo += r.easierAtTwo;
  sum.aboutShown += r.aboutShown;
  sum.keyTakes += r.keyTakes;
  sum.keyDropsPlaced += r.keyDropsPlaced;
  sum.keyDropsRefused += r.keyDropsRefused;
  sum.keyEscapes += r.keyEscapes;
  sum.keysOnEmptyPegs += r.keysOnEmptyPegs;
  sum.keysWhileFrozen += r.keysWhileFrozen;
  sum.keysDuringDrags += r.keysDuringDrags;
  sum.pressesDuringKeyHolds += r.pressesDuringKeyHolds;
  sum.helpShown += r.helpShown;
}

TEST(RandomEvents, TheGameAgreesWithTheRefereeAfterEveryEvent) {
  const std::uint64_t seed = SeedFromEnvironment();
  const long total = EventsFromEnvironment();
  FlightRecorder recorder;
  flight = &recorder;
  WatchForCrashes();

  Reached reached;
  long played = 0;
  const auto start = std::chrono::steady_clock::now();
  for (std::uint64_t g = 0; played < total; ++g) {
    recorder.gameSeed = seed + g * GameStride;
    RefereedGame game;
    RandomBytes bytes(recorder.gameSeed);
    EventDecoder decoder(game.Form(), bytes);
    std::vector<GameEvent> events;
    events.reserve(EventsPerGame);
    for (long i = 0; i < EventsPerGame && played < total; ++i, ++played) {
      recorder.eventInGame = i;
      events.push_back(decoder.Next());
      recorder.Record(events.back());
      const std::string problem = game.Play(events.back());
      if (!problem.empty()) {
        flight = nullptr;
        const std::vector<GameEvent> shortest = Shrink(events);
        FAIL() << problem << "\nat " << recorder.Where() << " (run seed " << seed
               << "); last events:\n"
               << recorder.Trace() << "a shortest sequence found (" << shortest.size()
               << " events), failing with \"" << Replay(shortest).problem << "\":\n"
               << Replayable(shortest);
      }
    }
    Add(reached, game.Referee().Tally());
  }
  flight = nullptr;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "[ property ] " << played << " events in " << seconds << " s, "
            << static_cast<long>(static_cast<double>(played) / seconds) << " events/s, seed "
            << seed << "\n"
            << "[ property ] drops placed " << reached.accepted[0] << "/" << reached.accepted[1]
            << "/" << reached.accepted[2] << ", sent home " << reached.refused << ", wins "
            << reached.wins << ", full solutions " << reached.fullSolutions << ", steps "
            << reached.steps << "\n"
            << "[ property ] keys: discs taken " << reached.keyTakes << ", placed "
            << reached.keyDropsPlaced << ", sent home " << reached.keyDropsRefused
            << ", put back by Escape " << reached.keyEscapes << ", mouse presses during holds "
            << reached.pressesDuringKeyHolds << ", keys during drags " << reached.keysDuringDrags
            << ", help shown " << reached.helpShown << "\n";

  // A run this short may miss rare states; only a full-length run must reach them all.
  if (total < DefaultEvents) return;
  struct Goal {
    const char* what;
    long count;
  };
  const Goal goals[] = {
      {"drops placed on peg 1", reached.accepted[0]},
      {"drops placed on peg 2", reached.accepted[1]},
      {"drops placed on peg 3", reached.accepted[2]},
      {"drops sent home", reached.refused},
      {"drops refused on a narrower disc", reached.refusedOnNarrower},
      {"drops placed with the centre on a zone's bound", reached.acceptedOnZoneBound},
      {"drops refused one pixel outside a zone", reached.refusedJustOutside},
      {"moves that a held disc did not follow", reached.stuckMoves},
      {"presses on covered discs", reached.buriedPresses},
      {"presses while a replay holds the board", reached.frozenPresses},
      {"drags ended by a command or a lost capture", reached.releasesByCommand},
      {"wins", reached.wins},
      {"full solutions", reached.fullSolutions},
      {"steps", reached.steps},
      {"steps past the last move", reached.stepsPastTheEnd},
      {"hidden spot toggles", reached.spotToggles},
      {"harder at eight discs", reached.harderAtEight},
      {"easier at two discs", reached.easierAtTwo},
      {"About boxes shown", reached.aboutShown},
      {"discs taken by a peg key", reached.keyTakes},
      {"discs placed by a peg key", reached.keyDropsPlaced},
      {"discs sent home by a peg key", reached.keyDropsRefused},
      {"discs put back by Escape", reached.keyEscapes},
      {"first peg keys on empty pegs", reached.keysOnEmptyPegs},
      {"peg keys while a replay holds the board", reached.keysWhileFrozen},
      {"keys during mouse drags", reached.keysDuringDrags},
      {"mouse presses during key holds", reached.pressesDuringKeyHolds},
      {"help shown", reached.helpShown},
  };
  for (const Goal& goal : goals) EXPECT_GT(goal.count, 0) << "the run never reached " << goal.what;
}

}  // namespace

// With GCC the undefined-behaviour runtime is apart from AddressSanitizer's and would exit
// without calling its death callback; aborting instead reaches the handler above.
extern "C" const char* __ubsan_default_options() {
  return "abort_on_error=1:print_stacktrace=1";
}
