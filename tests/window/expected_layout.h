#pragma once

#include "tests/window/harness/x11_harness.h"

// What the player must see, in client pixels, written down here independently of the game's
// own layout tables: a wrong value there has to show up as a failing picture here.
namespace wintest::expected {

inline constexpr const char* MainTitle = "Vaudrenne";
inline constexpr const char* AboutTitle = "A propos";

inline constexpr int PegWidth = 25;
inline constexpr int PegTop = 16;
inline constexpr int PegHeight = 185;
inline constexpr int PegBottom = PegTop + PegHeight;  // the first row below the peg
inline constexpr int PegLefts[3] = {40, 200, 360};
inline constexpr Point PegTopLeft(int peg) {
  return {PegLefts[peg], PegTop};
}
inline constexpr Box PegBox(int peg) {
  return {PegLefts[peg], PegTop, PegWidth, PegHeight};
}

inline constexpr int DiscHeight = 17;
inline constexpr int WidestDisc = 100;
inline constexpr int WidthStep = 10;
inline constexpr int StartDiscs = 4;
// A dropped disc's centre must be closer than this to a peg's left edge.
inline constexpr int SnapRange = 40;

inline constexpr Box CounterArea{256, 224, 56, 31};
// Room for the win message in its 19-pixel bold font, wherever its caption ends.
inline constexpr Box WinMessageArea{136, 80, 220, 30};
inline constexpr Box RulesMemo{32, 256, 465, 153};
// The pegs and discs, above the row of counter and commands.
inline constexpr Box BoardArea{0, 0, 440, 222};
// The window's own content: everything the game draws lies in here.
inline constexpr Box Content{0, 0, 600, 412};

struct ButtonPlace {
  const char* caption;
  Box box;
};
inline constexpr ButtonPlace ResetButton{"Remise à Zéro", {312, 224, 83, 25}};
inline constexpr ButtonPlace HarderButton{"Difficultée", {424, 224, 75, 25}};
inline constexpr ButtonPlace EasierButton{"Facilitée", {514, 224, 75, 25}};
inline constexpr ButtonPlace SolutionButton{"Solution", {517, 312, 75, 25}};
inline constexpr ButtonPlace StepButton{"Pas à Pas", {517, 360, 75, 25}};

// Bounds in the rules box's own client area; a press strictly inside toggles the solution
// commands.
struct SpotBounds {
  int left, right, top, bottom;
};
inline constexpr SpotBounds HiddenSpot{440, 452, 132, 144};

// Taller than any title bar a window system draws at the display's own scale: the Windows game
// under Wine has one above its client area even where nothing draws it (no window manager).
inline constexpr int MaxTitleBarHeight = 32;

inline constexpr int AboutClientWidth = 298;
// The bevelled panel that holds the icon and the texts.
inline constexpr Box AboutPanel{8, 8, 281, 161};
inline constexpr int AboutClientHeight = 213;
inline constexpr Box AboutOkButton{111, 180, 75, 25};

}  // namespace wintest::expected
