#pragma once

#include <span>
#include <string>

#include "forms/geometry.h"
#include "forms/graphics.h"

// The vocabulary of the window layouts: one record per control, as a designer lays it out.
// Every record is a literal type, and every table is constexpr: the tables are in the program's
// read-only data when it starts, and no code runs to build them (nor, in an optimised build,
// lets the compiler wonder whether a string in them was built yet).
namespace layout {

// A font as a layout names it; the controls take it as a forms::Font.
struct FontSpec {
  const char* name = "MS Sans Serif";
  int height = -11;
  bool bold = false;
  forms::Color color = forms::colors::Black;
  operator forms::Font() const { return {name, height, bold, color}; }
};

struct FormSpec {
  const char* caption = "";
  forms::Rect normalBounds;  // screen pixels
  int clientWidth = 0;       // dialogs: the client size the layout is made for
  int clientHeight = 0;
  FontSpec font;
};

struct ShapeSpec {
  forms::Rect bounds;
  forms::Color brush;
  bool visible = true;
};

// A label sized to its caption: only its top-left corner is laid out.
struct LabelSpec {
  int left = 0;
  int top = 0;
  const char* caption = "";
  FontSpec font;
};

// A label with the box the layout gives it; a wrapped one breaks its caption to that width.
struct BoxedLabelSpec {
  forms::Rect bounds;
  const char* caption = "";
  bool wordWrap = false;
};

struct ButtonSpec {
  forms::Rect bounds;
  const char* caption = "";
  int tabOrder = 0;
};

struct MemoSpec {
  forms::Rect bounds;
  FontSpec font;
  int tabOrder = 0;
  std::span<const char* const> lines;
};

}  // namespace layout
