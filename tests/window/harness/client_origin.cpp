#include "tests/window/harness/client_origin.h"

#include "tests/window/expected_layout.h"

namespace wintest {
namespace {

bool IsLime(Rgb c) {
  return c == colour::Lime;
}

// A peg's top-left corner: lime there, not lime just left of it or above it.
bool PegCornerAt(const Image& screen, Point corner) {
  const Box& all = screen.Area();
  if (!all.Contains(corner) || !all.Contains(corner + Point{expected::PegWidth, 0})) return false;
  if (!IsLime(screen.At(corner))) return false;
  if (all.Contains(corner - Point{1, 0}) && IsLime(screen.At(corner - Point{1, 0}))) return false;
  if (all.Contains(corner - Point{0, 1}) && IsLime(screen.At(corner - Point{0, 1}))) return false;
  return IsLime(screen.At(corner + Point{expected::PegWidth - 1, 0})) &&
         !IsLime(screen.At(corner + Point{expected::PegWidth, 0}));
}

}  // namespace

std::optional<Point> FindClientOrigin(const Image& screen, const Box& window, std::string* whyNot) {
  const Box area = window.Intersected(screen.Area());
  for (int y = area.top; y < area.Bottom(); ++y) {
    for (int x = area.left; x < area.Right(); ++x) {
      if (!IsLime(screen.At({x, y}))) continue;
      // The first lime pixel from the top must be the left peg's corner, with its two
      // neighbours where they belong; anything else is not the board we know.
      const Point peg1{x, y};
      const Point origin = peg1 - expected::PegTopLeft(0);
      for (int peg = 0; peg < 3; ++peg) {
        if (!PegCornerAt(screen, origin + expected::PegTopLeft(peg))) {
          if (whyNot != nullptr) {
            *whyNot = "the first lime pixel is at " + Describe(peg1) + " but no peg " +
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
