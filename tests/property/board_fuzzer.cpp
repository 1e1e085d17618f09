// libFuzzer target: the fuzzer's bytes become raw events for a new game, and the game must agree
// with the referee after every one of them. A disagreement aborts, so libFuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "tests/property/game_referee.h"
#include "tests/support/event_decoder.h"

namespace {

// Each event takes at least one byte; the cap only bounds inputs that decode to many zeros.
constexpr std::size_t MaxEvents = 20'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RefereedGame game;
  SpanBytes bytes(std::span<const std::uint8_t>(data, size));
  EventDecoder decoder(game.Form(), bytes);
  std::vector<GameEvent> events;
  while (!bytes.Exhausted() && events.size() < MaxEvents) {
    events.push_back(decoder.Next());
    const std::string problem = game.Play(events.back());
    if (problem.empty()) continue;
    std::fprintf(stderr, "%s\nafter event %zu; a shortest sequence that still fails:\n",
                 problem.c_str(), events.size() - 1);
    for (const GameEvent& e : Shrink(events)) std::fprintf(stderr, "  %s\n", Describe(e).c_str());
    std::abort();
  }
  return 0;
}
