#include "forms/fltk/menu_bar.h"

#include "forms/application.h"
#include "forms/fltk/client_mapping.h"
#include "forms/fltk/colors.h"
#include "forms/fltk/fonts.h"

#include <FL/Fl.H>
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

// FLTK pads each item of a menu bar by a fixed number of display pixels; at a larger scale the
// items would crowd together. The captions get a label type of their own that adds, on each
// side, what that padding lacks of its scaled size.
constexpr Fl_Labeltype PaddedLabel = FL_FREE_LABELTYPE;
// FLTK's own padding of an item, both sides together, in display pixels.
constexpr int ToolkitPadding = 16;
int extraPadding = 0;

void DrawPadded(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
  fl_font(label->font, label->size);
  fl_color(static_cast<Fl_Color>(label->color));
  fl_draw(label->value, x + extraPadding, y, w - 2 * extraPadding, h, align, label->image);
}

void MeasurePadded(const Fl_Label* label, int& w, int& h) {
  fl_font(label->font, label->size);
  fl_measure(label->value, w, h);
  w += 2 * extraPadding;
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
  extraPadding = (ScaledLength(ToolkitPadding, scale) - ToolkitPadding) / 2;
  if (extraPadding <= 0) return;
  Fl::set_labeltype(PaddedLabel, DrawPadded, MeasurePadded);
  // The items are the widget's own copies, made by add().
  auto* items = const_cast<Fl_Menu_Item*>(this->menu());
  for (int i = 0; items != nullptr && items[i].text != nullptr; ++i)
    items[i].labeltype(PaddedLabel);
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
