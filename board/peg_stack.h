#pragma once

#include <array>
#include <cstdint>

#include "board/board_constants.h"

// A peg's discs by width, from the bottom up.
struct PegStack {
  std::int32_t count = 0;
  // Slot 0 is the empty peg's sentinel (NoDiscWidth), so the top width is always widths[count];
  // slots above count are stale and never read.
  std::array<std::int32_t, board::PegSlots> widths{};
};

// One recorded move of the solution.
struct SolutionMove {
  std::int32_t from = 0;
  std::int32_t to = 0;
};
