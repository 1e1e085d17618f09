/*
 * Models the board the window tests expect and where it should be drawn. A board is three pegs of
 * discs recorded by width from the bottom up. It is built by StartingStacks and advanced by Apply,
 * which throws on an illegal move. A recursive solver works out moves independently of the game.
 * DiscBox and TopDiscBox turn a peg and slot into the client-pixel rectangle that the picture
 * checks read.
 */
#include "tests/window/board_model.h"

#include <stdexcept>

#include "tests/window/expected_layout.h"

namespace wintest {

int Stacks::DiscCount() const {
  int count = 0;
  for (const auto& peg : pegs) count += static_cast<int>(peg.size());
  return count;
}

std::string Describe(const Stacks& stacks) {
  std::string text;
  for (int n = 1; n <= 3; ++n) {
    text += (n > 1 ? "  " : "") + std::string("peg ") + std::to_string(n) + ": [";
    for (std::size_t i = 0; i < stacks.Peg(n).size(); ++i) {
      text += (i > 0 ? " " : "") + std::to_string(stacks.Peg(n)[i]);
    }
    text += "]";
  }
  return text;
}

Stacks StartingStacks(int discs) {
  Stacks stacks;
  for (int i = 0; i < discs; ++i)
    stacks.Peg(1).push_back(expected::WidestDisc - i * expected::WidthStep);
  return stacks;
}

namespace {

// Moves the discs above the bottom one to the spare peg, then the bottom one, then the rest back
// on top, giving 2^discs - 1 moves; zero discs adds none.
void Solve(int discs, int from, int to, std::vector<PegMove>& moves) {
  if (discs == 0) return;
  // Pegs 1, 2 and 3 sum to 6, so this is the third peg; from 1 to 3 gives 2.
  const int spare = 6 - from - to;
  Solve(discs - 1, from, spare, moves);
  moves.push_back({from, to});
  Solve(discs - 1, spare, to, moves);
}

}  // namespace

std::vector<PegMove> ShortestSolution(int discs, int from, int to) {
  std::vector<PegMove> moves;
  Solve(discs, from, to, moves);
  return moves;
}

void Apply(Stacks& stacks, PegMove move) {
  auto& source = stacks.Peg(move.from);
  auto& target = stacks.Peg(move.to);
  // Discs are compared by width, so only a strictly narrower top disc on the target blocks the
  // move.
  if (source.empty() || (!target.empty() && target.back() < source.back())) {
    throw std::logic_error("illegal move from peg " + std::to_string(move.from) + " to peg " +
                           std::to_string(move.to) + " in " + Describe(stacks));
  }
  target.push_back(source.back());
  source.pop_back();
}

Box DiscBox(int peg, int slot, int width) {
  // Peg centre minus half the disc width, both halved with integer division.
  const int left = expected::PegLefts[peg - 1] + expected::PegWidth / 2 - width / 2;
  // Slot 0 ends on PegBottom, and each higher slot sits one DiscHeight above.
  const int top = expected::PegBottom - expected::DiscHeight * (slot + 1);
  return {left, top, width, expected::DiscHeight};
}

Box TopDiscBox(const Stacks& stacks, int peg) {
  const auto& discs = stacks.Peg(peg);
  if (discs.empty()) throw std::logic_error("peg " + std::to_string(peg) + " is empty");
  return DiscBox(peg, static_cast<int>(discs.size()) - 1, discs.back());
}

}  // namespace wintest
