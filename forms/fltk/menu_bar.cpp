#include "forms/fltk/menu_bar.h"

#include "forms/application.h"
#include "forms/fltk/client_mapping.h"
#include "forms/fltk/colors.h"
#include "forms/fltk/fonts.h"

#include <FL/fl_draw.H>

#include <string>

namespace forms::fltk {

namespace {

// Fl_Menu_::add reads '/' as a path separator and '\' as its escape.
std::string MenuPath(const std::string& caption) {
  std::string path;
  for (const char c : caption) {
    if (c == '/' || c == '\\') path += '\\';
    path += c;
  }
  return path;
}

}  // namespace

MenuBarWidget::MenuBarWidget(int x, int y, int w, int h, const MainMenu& menu, const Font& font,
                             Color color, double scale)
    : Fl_Menu_Bar(x, y, w, h) {
  box(FL_FLAT_BOX);
  down_box(FL_THIN_DOWN_BOX);
  this->color(ToFl(color));
  const FltkFont mapped = MapFont(font, scale);
  textfont(mapped.face);
  textsize(mapped.size);
  textcolor(ToFl(font.color));
  for (const auto& item : menu.Items()) {
    add(MenuPath(item->Caption()).c_str(), 0, Picked, item.get());
  }
}

void MenuBarWidget::Picked(Fl_Widget*, void* item) {
  auto* picked = static_cast<MenuItem*>(item);
  RunGuarded([picked] { picked->Click(); });
}

int MenuBarHeight(const Font& font, double scale) {
  SelectFont(font, scale);
  // The caption's line and a few pixels of air above and below it, as classic menu bars have.
  return fl_height() + ScaledLength(7, scale);
}

}  // namespace forms::fltk
