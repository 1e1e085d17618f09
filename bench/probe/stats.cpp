/*
 * Reduces repeated timings to a median with its extremes, and measures how many pixels a set of
 * rectangles covers when overlaps are counted once.
 */
#include "bench/probe/stats.h"

#include <algorithm>

namespace probe {

// The vector is taken by value, so sorting reorders only this function's own copy.
Summary Summarize(std::vector<double> values) {
  Summary s;
  s.count = values.size();
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // With an even count the two middle values are averaged: {1, 3, 5, 7} gives (3 + 5) / 2 = 4.
  s.median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  s.min = values.front();
  s.max = values.back();
  return s;
}

double UnionArea(const std::vector<Area>& boxes) {
  // A few rectangles per paint: cutting the plane at their edges is plenty fast.
  std::vector<int> xs, ys;
  for (const Area& b : boxes) {
    if (b.width <= 0 || b.height <= 0) continue;
    xs.insert(xs.end(), {b.left, b.left + b.width});
    ys.insert(ys.end(), {b.top, b.top + b.height});
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  double area = 0;
  // Every box edge is a cut, so each cell between neighbouring cuts lies wholly inside or wholly
  // outside each box. For boxes (0,0,2,2) and (1,1,2,2) the cuts are 0..3 on both axes, and 7 of
  // the 9 one-pixel cells are covered, giving 7.
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
      const bool covered = std::any_of(boxes.begin(), boxes.end(), [&](const Area& b) {
        return b.left <= xs[i] && xs[i + 1] <= b.left + b.width && b.top <= ys[j] &&
               ys[j + 1] <= b.top + b.height;
      });
      if (covered) area += static_cast<double>(xs[i + 1] - xs[i]) * (ys[j + 1] - ys[j]);
    }
  }
  return area;
}

}  // namespace probe
