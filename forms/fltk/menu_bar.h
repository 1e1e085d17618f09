#pragma once

#include "forms/graphics.h"
#include "forms/menu.h"

#include <FL/Fl_Menu_Bar.H>

namespace forms::fltk {

// A menu bar with one top-level command per item of the form's menu: a click runs the item at
// once, there being no sub-menus in the game.
class MenuBarWidget : public Fl_Menu_Bar {
 public:
  MenuBarWidget(int x, int y, int w, int h, const MainMenu& menu, const Font& font, Color color,
                double scale);

 private:
  static void Picked(Fl_Widget* bar, void* item);
};

// The height of a menu bar whose captions are in `font`, at the display scale.
int MenuBarHeight(const Font& font, double scale);

}  // namespace forms::fltk
