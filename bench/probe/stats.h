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

// The number of pixels covered by any of the rectangles, each counted once.
double UnionArea(const std::vector<Area>& boxes);

}  // namespace probe
