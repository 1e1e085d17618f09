#pragma once

#include <string>
#include <vector>

#include "forms/geometry.h"
#include "forms/graphics.h"

// The vocabulary of the window layouts: one record per control, as a designer lays it out.
namespace layout {

struct FormSpec {
  std::string caption;
  forms::Rect normalBounds;  // screen pixels
  int clientWidth = 0;       // dialogs: the client size the layout is made for
  int clientHeight = 0;
  forms::Font font;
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
  std::string caption;
  forms::Font font;
};

// A label with the box the layout gives it; a wrapped one breaks its caption to that width.
struct BoxedLabelSpec {
  forms::Rect bounds;
  std::string caption;
  bool wordWrap = false;
};

struct ButtonSpec {
  forms::Rect bounds;
  std::string caption;
  int tabOrder = 0;
};

struct MemoSpec {
  forms::Rect bounds;
  forms::Font font;
  int tabOrder = 0;
  std::vector<std::string> lines;
};

}  // namespace layout
