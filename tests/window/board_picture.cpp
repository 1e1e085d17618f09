/*
 * Checks screenshots of the board pixel by pixel against the stacks a test expects. Colour
 * predicates classify pixels, and private helpers check outlined shapes and clear rows, adding to
 * a capped problem list. BoardProblems walks each peg's discs, the row beside and above its top
 * disc, and the peg's visible part. It then compares the window's whole yellow count with the
 * discs' interiors. ReadStacks only samples each slot's middle row to tell boards apart quickly.
 */
#include "tests/window/board_picture.h"

#include <vector>

#include "tests/window/expected_layout.h"

namespace wintest {

bool IsYellow(Rgb c) {
  return c == colour::Yellow;
}
bool IsLime(Rgb c) {
  return c == colour::Lime;
}
bool IsBlack(Rgb c) {
  return c == colour::Black;
}
bool IsRedInk(Rgb c) {
  return c.r >= 200 && c.g <= 80 && c.b <= 80;
}
bool IsDarkInk(Rgb c) {
  return c.r <= 64 && c.g <= 64 && c.b <= 64;
}

namespace {

// Collects the first few problems: a wrong picture usually has hundreds of wrong pixels and
// the first ones tell the story.
class Problems {
 public:
  void Add(const std::string& problem) {
    // Every problem is counted, but only the first eight are kept as text.
    if (count_++ < 8) text_ += (text_.empty() ? "" : "\n") + problem;
  }
  std::string Text() const {
    // For example, 11 problems give eight lines followed by "... 3 more".
    return count_ <= 8 ? text_ : text_ + "\n... " + std::to_string(count_ - 8) + " more";
  }

 private:
  std::string text_;
  int count_ = 0;
};

void CheckPixel(const Frame& frame, Point p, bool (*wanted)(Rgb), const char* what,
                Problems& problems) {
  const Rgb c = frame.At(p);
  if (!wanted(c)) problems.Add(Describe(p) + " should be " + what + ", is " + Describe(c));
}

// Pegs and discs are shapes: a one-pixel black outline on the bounds' edge around the fill.
// Checks the rows [from, to) of one, and that just left and right of it is neither black nor
// the fill, so every edge is where it should be to the pixel.
void CheckOutlinedRows(const Frame& frame, const Box& bounds, bool (*fill)(Rgb),
                       const char* fillName, int from, int to, Problems& problems) {
  for (int y = from; y < to; ++y) {
    for (int x = bounds.left; x < bounds.Right(); ++x) {
      // Any pixel on one of the four borders is outline, so a slice of middle rows tests only its
      // leftmost and rightmost pixels for black and the rest for the fill.
      const bool edge = x == bounds.left || x == bounds.Right() - 1 || y == bounds.top ||
                        y == bounds.Bottom() - 1;
      CheckPixel(frame, {x, y}, edge ? IsBlack : fill, edge ? "the black outline" : fillName,
                 problems);
    }
    // One pixel left of the shape and the pixel at Right(), which is exclusive, lie just outside
    // it.
    const Point outside[] = {{bounds.left - 1, y}, {bounds.Right(), y}};
    for (const Point p : outside) {
      const Rgb c = frame.At(p);
      if (IsBlack(c) || fill(c)) {
        problems.Add(Describe(p) + " just outside the shape is " + Describe(c));
      }
    }
  }
}

// Neither black nor the fill anywhere along a row: the shape ends before it.
void CheckClearRow(const Frame& frame, const Box& bounds, int y, bool (*fill)(Rgb),
                   const char* where, Problems& problems) {
  for (int x = bounds.left; x < bounds.Right(); ++x) {
    const Rgb c = frame.At({x, y});
    if (IsBlack(c) || fill(c)) {
      problems.Add(Describe(Point{x, y}) + " " + where + " is " + Describe(c));
      // Stops at the first offending pixel, so a row adds at most one problem.
      return;
    }
  }
}

void CheckDisc(const Frame& frame, const Box& disc, Problems& problems) {
  CheckOutlinedRows(frame, disc, IsYellow, "the disc's yellow", disc.top, disc.Bottom(), problems);
}

// Discs hide the peg's lower part; above the stack the whole peg shows.
void CheckPeg(const Frame& frame, int peg, int stackTop, const Box& hidden, Problems& problems) {
  const Box box = expected::PegBox(peg - 1);
  // Only rows from the peg's top down to the top of its stack are visible; discs cover the rest.
  for (int y = box.top; y < stackTop; ++y) {
    // A row is skipped when either side of the peg lies under the hidden box.
    if (hidden.Contains({box.left, y}) || hidden.Contains({box.Right() - 1, y})) continue;
    CheckOutlinedRows(frame, box, IsLime, "the peg's lime", y, y + 1, problems);
  }
  CheckClearRow(frame, box, box.top - 1, IsLime, "above the peg", problems);
  // stackTop equals PegBottom only when the peg has no discs, and only then is its bottom edge
  // visible.
  if (stackTop == expected::PegBottom) {
    CheckClearRow(frame, box, box.Bottom(), IsLime, "below the empty peg", problems);
  }
}

}  // namespace

std::string DiscDrawingProblems(const Frame& frame, const Box& disc) {
  Problems problems;
  CheckDisc(frame, disc, problems);
  return problems.Text();
}

std::string BoardProblems(const Frame& frame, const Stacks& stacks, const Box& hidden) {
  Problems problems;
  int yellowArea = 0;
  for (int peg = 1; peg <= 3; ++peg) {
    const std::vector<int>& discs = stacks.Peg(peg);
    for (std::size_t slot = 0; slot < discs.size(); ++slot) {
      const Box box = DiscBox(peg, static_cast<int>(slot), discs[slot]);
      // Each disc's problems are gathered apart, so the board list gets one entry per wrong disc,
      // labelled with its peg and width.
      Problems discProblems;
      CheckDisc(frame, box, discProblems);
      if (!discProblems.Text().empty()) {
        problems.Add("peg " + std::to_string(peg) + ", disc " + std::to_string(discs[slot]) +
                     " wide at " + Describe(box) + ": " + discProblems.Text());
      }
      // The interior is the box without its one-pixel outline; a disc 70 wide and 20 high adds 68
      // * 18 = 1224.
      yellowArea += (box.width - 2) * (box.height - 2);
    }
    if (!discs.empty()) {
      // Above the top disc there is only its peg, which the peg check reads.
      const Box top = TopDiscBox(stacks, peg);
      // These are the disc's spans to the left and right of the peg; their height of 0 does not
      // matter, since CheckClearRow reads only left and Right().
      const Box beside[] = {{top.left, 0, expected::PegLefts[peg - 1] - top.left, 0},
                            {expected::PegBox(peg - 1).Right(), 0,
                             top.Right() - expected::PegBox(peg - 1).Right(), 0}};
      for (const Box& part : beside) {
        CheckClearRow(frame, part, top.top - 1, IsYellow, "above the top disc", problems);
      }
    }
    const int stackTop =
        expected::PegBottom - expected::DiscHeight * static_cast<int>(discs.size());
    CheckPeg(frame, peg, stackTop, hidden, problems);
  }
  // The yellow count is taken over the whole content area. That catches a floating or doubled
  // disc, which no per-disc check looks at.
  const int yellow = frame.Count(expected::Content, IsYellow);
  if (yellow != yellowArea) {
    problems.Add("the window shows " + std::to_string(yellow) + " yellow pixels where the discs " +
                 Describe(stacks) + " have " + std::to_string(yellowArea) +
                 "; yellow lies within " + Describe(frame.BoundsOf(expected::Content, IsYellow)));
  }
  return problems.Text();
}

std::optional<Stacks> ReadStacks(const Frame& frame) {
  Stacks stacks;
  for (int peg = 1; peg <= 3; ++peg) {
    const int centre = expected::PegLefts[peg - 1] + expected::PegWidth / 2;
    for (int slot = 0;; ++slot) {
      // This is the middle row of the slot: slot 0 reads PegBottom - DiscHeight / 2.
      const int y = expected::PegBottom - expected::DiscHeight * slot - expected::DiscHeight / 2;
      if (y < expected::PegTop || !IsYellow(frame.At({centre, y}))) break;
      int left = centre, right = centre;
      while (left > 0 && IsYellow(frame.At({left - 1, y}))) --left;
      while (right + 1 < expected::BoardArea.Right() && IsYellow(frame.At({right + 1, y}))) {
        ++right;
      }
      // The yellow run is the interior, and adding the two outline pixels gives the width; a run
      // from 100 to 167 gives 68 + 2 = 70.
      const int width = right - left + 3;
      // A disc of that width in this slot must start one pixel left of the run. Otherwise the run
      // is off centre and nothing is returned.
      if (DiscBox(peg, slot, width).left != left - 1) return std::nullopt;
      stacks.Peg(peg).push_back(width);
    }
  }
  return stacks;
}

Image CounterPicture(const Frame& frame) {
  return frame.Crop(expected::CounterArea);
}

int RedInkIn(const Frame& frame, const Box& client) {
  return frame.Count(client, IsRedInk);
}

bool SolutionCaptionBlack(const Frame& frame) {
  // More than 30 dark pixels inside the button, inset by 4 from its edges, count as a black
  // caption.
  return frame.Count(expected::SolutionButton.box.Inset(4), IsDarkInk) > 30;
}

}  // namespace wintest
