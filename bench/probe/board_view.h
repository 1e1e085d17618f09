#pragma once

#include "bench/probe/area.h"
#include "forms/geometry.h"
#include "tests/support/x11/x_screen.h"

// The game's board as the screen shows it: where its client area starts, and whether pegs,
// discs and buttons look the way a given moment of play should. Every position comes from the
// game's own layout tables, in client pixels; the reference window lays itself out from them
// too, so one reading works for both.
namespace probe {

using x11::XScreen;

class BoardView {
 public:
  BoardView(XScreen& screen, const Area& window) : screen_(screen), window_(window) {}

  // Finds the client origin from the middle peg's top edge; false while no board is shown.
  bool Locate();
  bool Located() const { return located_; }

  int ScreenX(int clientX) const { return originX_ + clientX; }
  int ScreenY(int clientY) const { return originY_ + clientY; }
  // The client area's size in pixels: the window less the menu bar above the origin.
  double ClientPixels() const;

  // Peg `peg` (1 to 3) holds exactly `discs` discs, seen down its middle.
  bool PegShows(int peg, int discs);
  // The game's start: the starting stack on the first peg, the others empty.
  bool StartShows();
  // A disc of `width` with its top-left corner at this client point, seen along its middle row.
  bool DiscShows(int left, int top, int width);
  // A button's caption is drawn dark, as enabled buttons have it.
  bool ButtonEnabled(const forms::Rect& button);

 private:
  XScreen& screen_;
  Area window_;
  bool located_ = false;
  int originX_ = 0, originY_ = 0;
};

}  // namespace probe
