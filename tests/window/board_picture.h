#pragma once

#include <optional>
#include <string>

#include "tests/window/board_model.h"
#include "tests/window/harness/frame.h"

namespace wintest {

bool IsYellow(Rgb c);
bool IsLime(Rgb c);
bool IsBlack(Rgb c);
// The solid part of red text; its anti-aliased rim blends with the background.
bool IsRedInk(Rgb c);
// The solid part of black (enabled) text.
bool IsDarkInk(Rgb c);

// What is wrong with the disc that should be drawn at `disc` (client pixels): a one-pixel
// black outline on the bounds' edge, a yellow inside, and no disc colour just left or right of
// it. Empty when it is drawn as it should be.
std::string DiscDrawingProblems(const Frame& frame, const Box& disc);

// What differs between the board on the screen and the stacks the rules say it shows: every
// disc drawn at its place, no other yellow anywhere in the window's content (so no disc is
// left floating or drawn twice), and each peg lime from its top down to its stack, with exact
// edges. Empty when the picture is right. `hidden` is an area the check leaves out (where
// something may legitimately be drawn over a peg).
std::string BoardProblems(const Frame& frame, const Stacks& stacks, const Box& hidden = {});

inline bool ShowsBoard(const Frame& frame, const Stacks& stacks) {
  return BoardProblems(frame, stacks).empty();
}

// The discs on the pegs, read quickly along the middle row of each slot from the bottom up: a
// yellow run centred on the peg, one outline pixel inside each edge of its disc. Nothing when
// a run is off centre (a picture caught while the board was being drawn). It is no full check
// of the picture (BoardProblems is): it tells boards in quick succession apart.
std::optional<Stacks> ReadStacks(const Frame& frame);

// The move counter's area, to compare with the same area in a known state.
Image CounterPicture(const Frame& frame);
int RedInkIn(const Frame& frame, const Box& client);

// Whether "Solution" shows its caption in black ink, enabled, as the hidden spot leaves it.
bool SolutionCaptionBlack(const Frame& frame);

}  // namespace wintest
