#include "tests/window/harness/client_origin.h"

#include "tests/window/expected_layout.h"

namespace wintest {
namespace {

bool IsLime(Rgb c) {
  return c == colour::Lime;
}

bool IsBlack(Rgb c) {
  return c == colour::Black;
}

// A peg's top-left corner: the black corner of its outline, lime diagonally inside it, and
// neither colour just outside it. Also the top-right corner, so the width is right too.
bool PegCornerAt(const Image& screen, Point corner) {
  const auto at = [&](int dx, int dy) {
    const Point p = corner + Point{dx, dy};
    return screen.Area().Contains(p) ? screen.At(p) : Rgb{1, 2, 3};
  };
  const int right = expected::PegWidth - 1;
  return IsBlack(at(0, 0)) && IsBlack(at(1, 0)) && IsBlack(at(0, 1)) && IsLime(at(1, 1)) &&
         IsBlack(at(right, 0)) && IsBlack(at(right, 1)) && IsLime(at(right - 1, 1)) &&
         !IsBlack(at(-1, 1)) && !IsLime(at(-1, 1)) && !IsBlack(at(right + 1, 1)) &&
         !IsLime(at(right + 1, 1)) && !IsBlack(at(1, -1)) && !IsLime(at(1, -1));
}

}  // namespace

std::optional<Point> FindClientOrigin(const Image& screen, const Box& window, std::string* whyNot) {
  const Box area = window.Intersected(screen.Area());
  for (int y = area.top; y < area.Bottom(); ++y) {
    for (int x = area.left; x < area.Right(); ++x) {
      if (!IsLime(screen.At({x, y}))) continue;
      // The first lime pixel from the top must be just inside the left peg's outline, with the
      // other two pegs where they belong; anything else is not the board we know.
      const Point firstLime{x, y};
      const Point origin = firstLime - expected::PegTopLeft(0) - Point{1, 1};
      for (int peg = 0; peg < 3; ++peg) {
        if (!PegCornerAt(screen, origin + expected::PegTopLeft(peg))) {
          if (whyNot != nullptr) {
            *whyNot = "the first lime pixel is at " + Describe(firstLime) + " but no peg " +
                      std::to_string(peg + 1) + " corner is at " +
                      Describe(origin + expected::PegTopLeft(peg));
          }
          return std::nullopt;
        }
      }
      return origin;
    }
  }
  if (whyNot != nullptr) *whyNot = "no lime pixel in the window " + Describe(window);
  return std::nullopt;
}

}  // namespace wintest
