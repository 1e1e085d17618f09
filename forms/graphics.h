#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/function_ref.h"
#include "forms/geometry.h"

namespace forms {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Color&) const = default;
};

namespace colors {
inline constexpr Color Black{0, 0, 0};
inline constexpr Color White{255, 255, 255};
inline constexpr Color Red{255, 0, 0};
inline constexpr Color Lime{0, 255, 0};
inline constexpr Color Yellow{255, 255, 0};
// The classic dialog grey of the era the game comes from.
inline constexpr Color ButtonFace{192, 192, 192};
inline constexpr Color ButtonShadow{128, 128, 128};
inline constexpr Color ButtonHighlight{255, 255, 255};
}  // namespace colors

// A font as a layout states it. A negative height is the character height in pixels (without
// internal leading); a positive one is the whole cell height.
struct Font {
  std::string name = "MS Sans Serif";
  int height = -11;
  bool bold = false;
  Color color = colors::Black;
  bool operator==(const Font&) const = default;
};

struct Pen {
  Color color = colors::Black;
  int width = 1;
  bool operator==(const Pen&) const = default;
};

struct Brush {
  Color color = colors::White;
  bool operator==(const Brush&) const = default;
};

// A small true-colour picture, row by row from the top-left corner.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Color> pixels;
  // Pixels that let the background show through (an XPM's "None"), one byte each: a packed
  // vector<bool> costs the browser game more code than the icon's few hundred bytes it saves.
  std::vector<std::uint8_t> transparent;

  bool Empty() const { return width <= 0 || height <= 0; }
  Color At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
  bool TransparentAt(int x, int y) const {
    return !transparent.empty() && transparent[static_cast<std::size_t>(y * width + x)] != 0;
  }
};

// Lays `picture` out over `at` by nearest-neighbour stretching and hands each run of equal
// opaque pixels of a row to `fill` as one rectangle; transparent pixels are skipped, so they
// leave whatever is below them.
void ForEachPictureRun(const Rect& at, const Picture& picture,
                       FunctionRef<void(const Rect&, Color)> fill);

// Reads the XPM 3 text form (the strings of a C array, without the C syntax). Throws
// forms::Exception when the picture is malformed.
Picture PictureFromXpm(const char* const* lines, int lineCount);

}  // namespace forms
