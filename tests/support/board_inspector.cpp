/*
 * Checks a board at rest and returns a message naming the first failed invariant, or an empty
 * string. Pegs 1 to 3 come first: each count must lie in 0 to 15, widths must strictly decrease,
 * the recorded top must match and no lift may be pending. Peg counts must then sum to the disc
 * count. Finally each disc needs width 100 minus 10 per index, must sit centred at its slot's line
 * on a peg recording its width, and must not repeat a width.
 */
#include "tests/support/board_inspector.h"

#include <map>
#include <set>

std::string BoardInspector::BrokenInvariant() const {
  const auto say = [](const std::string& what) { return what; };
  int total = 0;
  for (int n = 1; n <= 3; ++n) {
    const PegStack& peg = Peg(n);
    if (peg.count < 0 || peg.count > 15)
      return say("peg " + std::to_string(n) + " count out of range");
    total += peg.count;
    for (int s = 2; s <= peg.count; ++s) {
      if (peg.widths[s] >= peg.widths[s - 1]) {
        return say("peg " + std::to_string(n) + " widths do not decrease at slot " +
                   std::to_string(s));
      }
    }
    const forms::Shape& shape = form_.PegShape(n);
    const int expectedTop = shape.Top() + shape.Height() - 17 * peg.count;
    if (StackTop(n) != expectedTop) {
      return say("StackTop" + std::to_string(n) + " is " + std::to_string(StackTop(n)) +
                 ", expected " + std::to_string(expectedTop));
    }
    if (Lifted(n) != 0) return say("a lift is pending on peg " + std::to_string(n));
  }
  if (total != DiscCount()) return say("peg counts do not add up to the disc count");
  // Every disc stands centred on the peg whose stack records its width, at its slot's line.
  std::set<int> seen;
  for (int i = 0; i < DiscCount(); ++i) {
    const forms::Shape& disc = Disc(i);
    if (disc.Width() != 100 - 10 * i)
      return say("disc " + std::to_string(i) + " has a wrong width");
    bool placed = false;
    for (int n = 1; n <= 3 && !placed; ++n) {
      const PegStack& peg = Peg(n);
      const forms::Shape& shape = form_.PegShape(n);
      for (int s = 1; s <= peg.count; ++s) {
        // A disc is matched by width alone, so the first peg recording that width decides where it
        // must stand.
        if (peg.widths[s] != disc.Width()) continue;
        const int line = shape.Top() + shape.Height() - 17 * s;
        if (disc.Left() != CentredLeft(shape, disc) || disc.Top() != line) {
          return say("disc " + std::to_string(i) + " is not at its place on peg " +
                     std::to_string(n));
        }
        placed = true;
        break;
      }
    }
    if (!placed) return say("disc " + std::to_string(i) + " is on no peg");
    if (!seen.insert(disc.Width()).second) return say("a width is booked twice");
  }
  return {};
}
