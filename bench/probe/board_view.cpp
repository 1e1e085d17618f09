// Before any X header.
#include "bench/board_layout.h"

#include "bench/probe/board_view.h"

#include <algorithm>

namespace probe {

namespace {

namespace ui = layout::main_window;

constexpr Rgb Black{0, 0, 0};
constexpr Rgb Lime{ui::Peg.r, ui::Peg.g, ui::Peg.b};
constexpr Rgb Yellow{ui::DiscColor.r, ui::DiscColor.g, ui::DiscColor.b};

// Any peg number other than 1 or 2 gets the third peg's bounds.
const forms::Rect& PegBounds(int peg) {
  return peg == 1 ? ui::Shape1.bounds : peg == 2 ? ui::Shape2.bounds : ui::Shape3.bounds;
}

}  // namespace

bool BoardView::Locate() {
  const forms::Rect& peg = PegBounds(2);
  // This is a one-pixel column through the middle of the middle peg, read downwards from the
  // window's top edge and capped at 400 rows.
  const int column = window_.left + peg.left + peg.width / 2;
  // The menu bar's height is the game's business; the peg's outline tells where the client
  // area starts.
  const int rows = std::min(window_.height, 400);
  const std::vector<Rgb> pixels = screen_.Read({column, window_.top, 1, rows});
  for (int y = 0; y + 1 < static_cast<int>(pixels.size()); ++y) {
    const auto i = static_cast<std::size_t>(y);
    // The peg's outline shows as a black pixel directly above a lime one. The first such pair is
    // taken as the peg's top edge; for example, a pair at y = 60 with peg.top = 20 puts the client
    // origin 40 rows below the window top.
    if (pixels[i] != Black || pixels[i + 1] != Lime) continue;
    // The client area is taken to start at the window's left edge, so only the vertical offset is
    // measured.
    originX_ = window_.left;
    originY_ = window_.top + y - peg.top;
    const forms::Rect& first = PegBounds(1);
    // This checks the guess on the first peg: at its left edge, halfway down, a black pixel
    // followed by a lime one must show. If not, located_ stays false and no further pair is tried.
    const std::vector<Rgb> edge =
        screen_.Read({ScreenX(first.left), ScreenY(first.top + first.height / 2), 2, 1});
    located_ = edge.size() == 2 && edge[0] == Black && edge[1] == Lime;
    return located_;
  }
  return false;
}

double BoardView::ClientPixels() const {
  // Client height counts only what lies below the origin, so the menu bar is left out.
  const int clientHeight = window_.top + window_.height - originY_;
  return static_cast<double>(window_.width) * static_cast<double>(clientHeight);
}

bool BoardView::PegShows(int peg, int discs) {
  if (!located_) return false;
  const forms::Rect& bounds = PegBounds(peg);
  const std::vector<Rgb> column = screen_.Read(
      {ScreenX(bounds.left + bounds.width / 2), ScreenY(bounds.top), 1, bounds.height + 1});
  // A short read, for example a column running off the screen, counts as the peg not showing.
  if (static_cast<int>(column.size()) != bounds.height + 1) return false;
  const auto at = [&](int clientY) {
    return column[static_cast<std::size_t>(clientY - bounds.top)];
  };
  const int discHeight = ui::Shape4.bounds.height;
  // Example: with discs 10 pixels high and a peg bottom at 200, three discs put the stack top at
  // 170.
  const int stackTop = bounds.Bottom() - discs * discHeight;
  if (at(bounds.top) != Black) return false;
  // Above the stack the peg's lime must show. The loop stops one row above the bottom, so an empty
  // peg's bottom outline is checked on its own.
  for (int y = bounds.top + 1; y < std::min(stackTop, bounds.Bottom() - 1); ++y) {
    if (at(y) != Lime) return false;
  }
  if (discs == 0) return at(bounds.Bottom() - 1) == Black && at(bounds.Bottom()) != Lime;
  for (int k = 0; k < discs; ++k) {
    const int top = stackTop + k * discHeight;
    // Each disc must be black on its top and bottom rows and yellow on every row between them.
    if (at(top) != Black || at(top + discHeight - 1) != Black) return false;
    for (int y = top + 1; y < top + discHeight - 1; ++y) {
      if (at(y) != Yellow) return false;
    }
  }
  return true;
}

bool BoardView::StartShows() {
  return (located_ || Locate()) && PegShows(1, board::StartDiscs) && PegShows(2, 0) &&
         PegShows(3, 0);
}

bool BoardView::DiscShows(int left, int top, int width) {
  const int middle = top + ui::Shape4.bounds.height / 2;
  const std::vector<Rgb> row = screen_.Read({ScreenX(left), ScreenY(middle), width, 1});
  if (static_cast<int>(row.size()) != width) return false;
  // Both ends of the row must be the disc's black outline and everything between them yellow, so a
  // disc that is off by a pixel fails.
  if (row.front() != Black || row.back() != Black) return false;
  return std::all_of(row.begin() + 1, row.end() - 1, [](Rgb c) { return c == Yellow; });
}

bool BoardView::ButtonEnabled(const forms::Rect& button) {
  // Inside the frame, whose dark edges are there either way. Antialiased captions reach no
  // pure black at this size, but enabled ones come far darker than the greyed ones.
  constexpr int Frame = 4;
  // A pixel counts as caption ink only when its red, green and blue values are all below this
  // threshold.
  constexpr int Dark = 90;
  const std::vector<Rgb> inside =
      screen_.Read({ScreenX(button.left + Frame), ScreenY(button.top + Frame),
                    button.width - 2 * Frame, button.height - 2 * Frame});
  return std::any_of(inside.begin(), inside.end(),
                     [](Rgb c) { return c.r < Dark && c.g < Dark && c.b < Dark; });
}

}  // namespace probe
