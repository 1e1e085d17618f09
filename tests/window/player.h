#pragma once

#include <functional>
#include <optional>
#include <string>

#include "tests/window/board_model.h"
#include "tests/window/expected_layout.h"
#include "tests/window/harness/game_session.h"

// What a player does with the game, in terms of what is on the screen. Each action sends real
// input and returns once the game has taken it in where that shows; checking the outcome is
// left to the scenario.
namespace wintest::player {

void ClickButton(GameSession& game, const expected::ButtonPlace& button);

// Presses the disc in `disc` at its centre, carries it by `offset` over the stacks, waits
// until it is drawn there, and releases it.
void DragDisc(GameSession& game, const Box& disc, Point offset);
// Drags the top disc of peg `from` so that its centre ends over peg `to`'s centre.
void MoveTopDisc(GameSession& game, const Stacks& stacks, int from, int to);
// Presses and releases the top disc of `peg` without moving it: it stays home, and the rules
// still count the release as a move.
void ClickTopDisc(GameSession& game, const Stacks& stacks, int peg);

// Plays the shortest solution of the starting position move by move, each move's input sent by
// `play` (`how` names it in failures, as "keys" or "keypad"), and checks after each that the
// board shows it and that the game was not won early. Returns the frame that shows the win
// message, or nothing once a failure has been reported.
std::optional<Frame> PlayShortestSolution(GameSession& game, const std::string& how,
                                          const std::function<void(const PegMove&)>& play);

// The counter's picture after `moves` moves, made by the game itself: resets the board and
// clicks a disc in place that many times. The board is then at its starting position.
Image CounterAfterMoves(GameSession& game, const Image& zeroCounter, int discs, int moves);

// Where the rules box's own client area starts on the screen, read off its frame.
Point RulesClientOrigin(GameSession& game);
void PressInRules(GameSession& game, Point rulesClient);
Point HiddenSpotCentre();

// The menu bar's "About", found as the first text in the strip above the client area.
std::optional<Point> AboutMenuItem(GameSession& game);

// The About dialog's client area on the screen, once the dialog shows its panel: found from
// the panel, and as far from the window's right and bottom edges as from its left one (a frame
// the window draws itself, as Wine does without a window manager, is as thick on those sides;
// a window without one has the client area as the whole window).
std::optional<Box> AboutClientArea(GameSession& game, const TopLevelWindow& dialog);

}  // namespace wintest::player
