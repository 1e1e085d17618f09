#pragma once

#include "bench/probe/area.h"

#include <cstddef>
#include <vector>

namespace probe {

// A figure over several runs: the median is the figure, min and max show how far runs strayed.
struct Summary {
  double median = 0, min = 0, max = 0;
  std::size_t count = 0;
};

Summary Summarize(std::vector<double> values);

// `pairs` measurements of the game and the reference side by side, swapping which goes first at
// every pair so that neither always meets a cold or a warm machine.
template <class Pair, class MeasureGame, class MeasureReference>
std::vector<Pair> Alternating(int pairs, MeasureGame measureGame,
                              MeasureReference measureReference) {
  std::vector<Pair> results;
  for (int i = 0; i < pairs; ++i) {
    Pair pair;
    if (i % 2 == 0) {
      pair.game = measureGame();
      pair.reference = measureReference();
    } else {
      pair.reference = measureReference();
      pair.game = measureGame();
    }
    results.push_back(pair);
  }
  return results;
}

// The number of pixels covered by any of the rectangles, each counted once.
double UnionArea(const std::vector<Area>& boxes);

}  // namespace probe
