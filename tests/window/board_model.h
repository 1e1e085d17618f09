#pragma once

#include <array>
#include <string>
#include <vector>

#include "tests/window/harness/x11_harness.h"

namespace wintest {

// Where the discs should be, by width, each peg's list from the bottom up. Pegs are numbered
// 1 to 3 as the player counts them.
struct Stacks {
  std::array<std::vector<int>, 3> pegs;

  std::vector<int>& Peg(int n) { return pegs[static_cast<std::size_t>(n - 1)]; }
  const std::vector<int>& Peg(int n) const { return pegs[static_cast<std::size_t>(n - 1)]; }
  int DiscCount() const;
  bool operator==(const Stacks&) const = default;
};

std::string Describe(const Stacks& stacks);

// `discs` discs on peg 1, widest at the bottom, as every new or reset game starts.
Stacks StartingStacks(int discs);

struct PegMove {
  int from = 0;
  int to = 0;
};

// The shortest solution of the puzzle, worked out here on its own so a wrong solver in the
// game cannot agree with itself.
std::vector<PegMove> ShortestSolution(int discs, int from = 1, int to = 3);
// Moves a peg's top disc; throws if the rules forbid it.
void Apply(Stacks& stacks, PegMove move);

// Where a disc is drawn: centred on its peg and stacked up from the peg's bottom edge.
Box DiscBox(int peg, int slot, int width);
Box TopDiscBox(const Stacks& stacks, int peg);

}  // namespace wintest
