#include "forms/fltk/toolkit_scale.h"

#include "forms/fltk/client_mapping.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace forms::fltk {

namespace {

// FLTK's own bevels, one ring of grey levels per four letters (bottom, right, top, left) from
// the outside in, as its box drawing code has them for the default look.
struct Bevel {
  Fl_Boxtype type;
  const char* rings;
  bool filled;
  // The same rings, each repeated as many times as it has display pixels at the scale.
  std::string scaledRings;
  int width = 0;
};

std::array<Bevel, 8> bevels{{
    {FL_UP_BOX, "AAWWMMTT", true, {}},
    {FL_DOWN_BOX, "WWMMPPAA", true, {}},
    {FL_UP_FRAME, "AAWWMMTT", false, {}},
    {FL_DOWN_FRAME, "WWMMPPAA", false, {}},
    {FL_THIN_UP_BOX, "WWHH", true, {}},
    {FL_THIN_DOWN_BOX, "HHWW", true, {}},
    {FL_THIN_UP_FRAME, "WWHH", false, {}},
    {FL_THIN_DOWN_FRAME, "HHWW", false, {}},
}};

constexpr int DefaultScrollbarSize = 16;
// What Fl_Text_Display leaves between its box and the text, in display pixels whatever the
// scale.
constexpr int TextMarginX = 3;
constexpr int TextMarginY = 1;

Fl_Boxtype textBox = FL_DOWN_BOX;

void DrawBevel(const Bevel& bevel, int x, int y, int w, int h, Fl_Color c) {
  fl_frame2(bevel.scaledRings.c_str(), x, y, w, h);
  if (!bevel.filled) return;
  Fl::set_box_color(c);
  fl_rectf(x + bevel.width, y + bevel.width, w - 2 * bevel.width, h - 2 * bevel.width);
}

template <std::size_t I>
void DrawBevelAt(int x, int y, int w, int h, Fl_Color c) {
  DrawBevel(bevels[I], x, y, w, h, c);
}

template <std::size_t... I>
void InstallBevels(std::index_sequence<I...>) {
  (Fl::set_boxtype(bevels[I].type, DrawBevelAt<I>, static_cast<uchar>(bevels[I].width),
                   static_cast<uchar>(bevels[I].width), static_cast<uchar>(2 * bevels[I].width),
                   static_cast<uchar>(2 * bevels[I].width)),
   ...);
}

// Each one-pixel ring becomes as many rings as the scaled outline has pixels there, so that a
// bevel of several rings keeps its total width as close to scale as rounding allows.
void ScaleRings(Bevel& bevel, double scale) {
  const std::string rings = bevel.rings;
  const std::size_t count = rings.size() / 4;
  bevel.scaledRings.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const int inner = ScaledLength(static_cast<int>(i + 1), scale);
    const int outer = ScaledLength(static_cast<int>(i), scale);
    for (int repeat = outer; repeat < inner; ++repeat) bevel.scaledRings += rings.substr(4 * i, 4);
  }
  bevel.width = ScaledLength(static_cast<int>(count), scale);
}

}  // namespace

void ScaleToolkit(double scale) {
  if (scale == 1.0) return;
  for (Bevel& bevel : bevels) ScaleRings(bevel, scale);
  InstallBevels(std::make_index_sequence<bevels.size()>());
  Fl::scrollbar_size(ScaledLength(DefaultScrollbarSize, scale));

  const int frame = bevels[1].width;
  const int extraX = ScaledLength(TextMarginX, scale) - TextMarginX;
  const int extraY = ScaledLength(TextMarginY, scale) - TextMarginY;
  textBox = FL_FREE_BOXTYPE;
  Fl::set_boxtype(textBox, DrawBevelAt<1>, static_cast<uchar>(frame + extraX),
                  static_cast<uchar>(frame + extraY), static_cast<uchar>(2 * (frame + extraX)),
                  static_cast<uchar>(2 * (frame + extraY)));
}

Fl_Boxtype TextBoxType() {
  return textBox;
}

}  // namespace forms::fltk
