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
// neither colour just outside it. Also the top-right corner, so the width is right too. Offsets
// are client pixels, each of which must be whole: every screen pixel of its block alike.
bool PegCornerAt(const Image& screen, Point corner, int scale) {
  const auto is = [&](int dx, int dy, bool (*colour)(Rgb)) {
    for (int y = 0; y < scale; ++y) {
      for (int x = 0; x < scale; ++x) {
        const Point p = corner + Point{dx * scale + x, dy * scale + y};
        if (!screen.Area().Contains(p) || !colour(screen.At(p))) return false;
      }
    }
    return true;
  };
  const auto neither = [&](int dx, int dy) {
    const Point p = corner + Point{dx * scale, dy * scale};
    if (!screen.Area().Contains(p)) return true;
    return !IsBlack(screen.At(p)) && !IsLime(screen.At(p));
  };
  const int right = expected::PegWidth - 1;
  return is(0, 0, IsBlack) && is(1, 0, IsBlack) && is(0, 1, IsBlack) && is(1, 1, IsLime) &&
         is(right, 0, IsBlack) && is(right, 1, IsBlack) && is(right - 1, 1, IsLime) &&
         neither(-1, 1) && neither(right + 1, 1) && neither(1, -1);
}

}  // namespace

std::optional<Point> FindClientOrigin(const Image& screen, const Box& window, int scale,
                                      std::string* whyNot) {
  const Box area = window.Intersected(screen.Area());
  for (int y = area.top; y < area.Bottom(); ++y) {
    for (int x = area.left; x < area.Right(); ++x) {
      if (!IsLime(screen.At({x, y}))) continue;
      // The first lime pixel from the top must be just inside the left peg's outline, with the
      // other two pegs where they belong; anything else is not the board we know.
      const Point firstLime{x, y};
      const auto toScreen = [scale](Point client) {
        return Point{client.x * scale, client.y * scale};
      };
      const Point origin = firstLime - toScreen(expected::PegTopLeft(0) + Point{1, 1});
      for (int peg = 0; peg < 3; ++peg) {
        const Point corner = origin + toScreen(expected::PegTopLeft(peg));
        if (!PegCornerAt(screen, corner, scale)) {
          if (whyNot != nullptr) {
            *whyNot = "the first lime pixel is at " + Describe(firstLime) + " but no peg " +
                      std::to_string(peg + 1) + " corner is at " + Describe(corner);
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
