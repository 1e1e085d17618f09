#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/geometry.h"

namespace forms {

class Control;

// A part of a form that has no control of its own and that a screen reader must still be able
// to find: one peg of a board painted on the canvas. Its name says what it holds now.
struct AccessibleItem {
  std::string Name;
  // Client coordinates, logical pixels, like a control's ClientBounds.
  Rect Bounds;
  // What activating it does (a screen reader's "click"); empty when it does nothing.
  std::function<void()> DoDefault;
  // The action's name as a screen reader lists it.
  std::string ActionName;
};

// A named group of such items: the board, whose children are its pegs. Back ends show it as
// one object with the items as its children, under the form, beside the controls.
struct AccessibleGroup {
  std::string Name;
  // What kind of thing it is, in the player's words ("plateau de jeu"), for platforms that let
  // a group say so instead of a generic role.
  std::string RoleDescription;
  // How to use it; read after the name.
  std::string Description;
  Rect Bounds;
  std::vector<AccessibleItem> Items;
};

// What a screen reader calls a control: its accessible name, else its caption as it shows (the
// accelerator's & taken out); empty for a control with neither.
std::string SpokenName(const Control& control);

// A painted label that readers are shown: one that shows, is not left out, and says something
// (the win message is empty until the game is won).
bool ShownToReaders(const Control& label);

}  // namespace forms
