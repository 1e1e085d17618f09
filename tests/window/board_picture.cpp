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
    if (count_++ < 8) text_ += (text_.empty() ? "" : "\n") + problem;
  }
  std::string Text() const {
    return count_ <= 8 ? text_ : text_ + "\n... " + std::to_string(count_ - 8) + " more";
  }

 private:
  std::string text_;
  int count_ = 0;
};

bool IsDiscColour(Rgb c) {
  return IsYellow(c) || IsBlack(c);
}

void CheckPixel(const Frame& frame, Point p, bool (*wanted)(Rgb), const char* what,
                Problems& problems) {
  const Rgb c = frame.At(p);
  if (!wanted(c)) problems.Add(Describe(p) + " should be " + what + ", is " + Describe(c));
}

void CheckDisc(const Frame& frame, const Box& disc, Problems& problems) {
  const auto notDisc = +[](Rgb c) { return !IsDiscColour(c); };
  for (int y = disc.top; y < disc.Bottom(); ++y) {
    for (int x = disc.left; x < disc.Right(); ++x) {
      const bool edge =
          x == disc.left || x == disc.Right() - 1 || y == disc.top || y == disc.Bottom() - 1;
      CheckPixel(frame, {x, y}, edge ? IsBlack : IsYellow,
                 edge ? "the disc's black outline" : "the disc's yellow", problems);
    }
    CheckPixel(frame, {disc.left - 1, y}, notDisc, "outside the disc (left)", problems);
    CheckPixel(frame, {disc.Right(), y}, notDisc, "outside the disc (right)", problems);
  }
}

void CheckPeg(const Frame& frame, int peg, int stackTop, const Box& hidden, Problems& problems) {
  const Box box = expected::PegBox(peg - 1);
  const auto notLime = +[](Rgb c) { return !IsLime(c); };
  for (int y = box.top; y < stackTop; ++y) {
    if (hidden.Contains({box.left, y})) continue;
    for (int x = box.left; x < box.Right(); ++x) {
      CheckPixel(frame, {x, y}, IsLime, "the peg's lime", problems);
    }
    CheckPixel(frame, {box.left - 1, y}, notLime, "left of the peg", problems);
    CheckPixel(frame, {box.Right(), y}, notLime, "right of the peg", problems);
  }
  for (int x = box.left; x < box.Right(); ++x) {
    CheckPixel(frame, {x, box.top - 1}, notLime, "above the peg", problems);
    if (stackTop == expected::PegBottom) {
      CheckPixel(frame, {x, box.Bottom()}, notLime, "below the peg", problems);
    }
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
      Problems discProblems;
      CheckDisc(frame, box, discProblems);
      if (!discProblems.Text().empty()) {
        problems.Add("peg " + std::to_string(peg) + ", disc " + std::to_string(discs[slot]) +
                     " wide at " + Describe(box) + ": " + discProblems.Text());
      }
      yellowArea += (box.width - 2) * (box.height - 2);
    }
    if (!discs.empty()) {
      // Above the top disc there is only its peg, never the colour of another disc.
      const Box top = TopDiscBox(stacks, peg);
      for (int x = top.left; x < top.Right(); ++x) {
        if (IsDiscColour(frame.At({x, top.top - 1}))) {
          problems.Add("above the top disc of peg " + std::to_string(peg) + " at " +
                       Describe(Point{x, top.top - 1}) + " is a disc's colour");
          break;
        }
      }
    }
    const int stackTop =
        expected::PegBottom - expected::DiscHeight * static_cast<int>(discs.size());
    CheckPeg(frame, peg, stackTop, hidden, problems);
  }
  const int yellow = frame.Count(expected::Content, IsYellow);
  if (yellow != yellowArea) {
    problems.Add("the window shows " + std::to_string(yellow) + " yellow pixels where the discs " +
                 Describe(stacks) + " have " + std::to_string(yellowArea) +
                 "; yellow lies within " + Describe(frame.BoundsOf(expected::Content, IsYellow)));
  }
  return problems.Text();
}

Image CounterPicture(const Frame& frame) {
  return frame.Crop(expected::CounterArea);
}

int RedInkIn(const Frame& frame, const Box& client) {
  return frame.Count(client, IsRedInk);
}

}  // namespace wintest
