#pragma once

#include <cstdint>

#include "forms/keyboard.h"

namespace board {

// Wider than any disc: what an empty peg reports as its top width.
inline constexpr std::int32_t NoDiscWidth = 99999;
// Each disc is this much narrower than the one below it.
inline constexpr std::int32_t WidthStep = 10;
// The width of the widest disc, from which a disc's index follows (not read from the template
// so the index rule stays fixed).
inline constexpr std::int32_t WidestDisc = 100;
// A dropped disc's centre must lie less than this from a peg's left edge.
inline constexpr std::int32_t SnapRange = 40;
inline constexpr std::int32_t MinDiscs = 2;
inline constexpr std::int32_t MaxDiscs = 8;
inline constexpr std::int32_t StartDiscs = 4;
// Room for the recorded solution, used from index 1: eight discs need 255 moves.
inline constexpr std::int32_t MaxSolutionMoves = 260;
// Room for more discs than MaxDiscs; slots from DiscCount up are never read.
inline constexpr std::int32_t DiscSlots = 16;
// A peg's width record: slot 0 holds the empty peg's NoDiscWidth, so a peg records one disc
// fewer than it has slots.
inline constexpr std::int32_t PegSlots = 16;
// Speaks the whole board to a screen reader: P, for "plateau", where it is on French and
// English keyboards alike.
inline constexpr forms::KeyCode ReadBoardKey = forms::keys::A + ('P' - 'A');
inline constexpr const char* WinMessage = "GAGNE!!!!!&####";

// While either is set, presses and releases on discs are ignored: the step-by-step replay is
// running, or the full solution has been played.
extern bool StepMode;
extern bool SolutionShown;

}  // namespace board
