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

bool IsShadow(Rgb c) {
  return c == colour::ButtonShadow;
}

bool IsHighlight(Rgb c) {
  return c == colour::ButtonHighlight;
}

// Every screen pixel of the client pixel (dx, dy) from `corner` is of the colour.
bool WholeBlock(const Image& screen, Point corner, int scale, int dx, int dy, bool (*colour)(Rgb)) {
  for (int y = 0; y < scale; ++y) {
    for (int x = 0; x < scale; ++x) {
      const Point p = corner + Point{dx * scale + x, dy * scale + y};
      if (!screen.Area().Contains(p) || !colour(screen.At(p))) return false;
    }
  }
  return true;
}

// The panel's outer cut is lowered (shadow on the top and left edges, highlight on the bottom
// and right ones) and its inner cut raised (the other way round), one client pixel each.
bool PanelCornerAt(const Image& screen, Point corner, int scale) {
  const auto is = [&](int dx, int dy, bool (*colour)(Rgb)) {
    return WholeBlock(screen, corner, scale, dx, dy, colour);
  };
  const int w = expected::AboutPanel.width, h = expected::AboutPanel.height;
  return is(0, 0, IsShadow) && is(1, 0, IsShadow) && is(0, 1, IsShadow) && is(1, 1, IsHighlight) &&
         is(w - 3, 0, IsShadow) && is(w - 3, 1, IsHighlight) && is(0, h - 3, IsShadow) &&
         is(1, h - 3, IsHighlight) && is(w - 1, h / 2, IsHighlight) && is(w - 2, h / 2, IsShadow) &&
         is(w / 2, h - 1, IsHighlight) && is(w / 2, h - 2, IsShadow) && !is(-1, h / 2, IsShadow) &&
         !is(w / 2, -1, IsShadow);
}

}  // namespace

std::optional<Point> FindDialogClientOrigin(const Image& screen, const Box& window, int scale,
                                            std::string* whyNot) {
  const Box area = window.Intersected(screen.Area());
  for (int y = area.top; y < area.Bottom(); ++y) {
    for (int x = area.left; x < area.Right(); ++x) {
      if (!IsShadow(screen.At({x, y})) || !PanelCornerAt(screen, {x, y}, scale)) continue;
      const Point corner = expected::AboutPanel.TopLeft();
      return Point{x, y} - Point{corner.x * scale, corner.y * scale};
    }
  }
  if (whyNot != nullptr) *whyNot = "no panel of the About dialog's size in " + Describe(window);
  return std::nullopt;
}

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
