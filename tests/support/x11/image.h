#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace x11 {

struct Point {
  int x = 0;
  int y = 0;
  Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  Point operator-(Point o) const { return {x - o.x, y - o.y}; }
  bool operator==(const Point&) const = default;
};

// A rectangle in whatever coordinates its user works in (screen or client pixels).
struct Box {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  Point TopLeft() const { return {left, top}; }
  Point Centre() const { return {left + width / 2, top + height / 2}; }
  bool Contains(Point p) const {
    return p.x >= left && p.x < Right() && p.y >= top && p.y < Bottom();
  }
  Box Offset(Point d) const { return {left + d.x, top + d.y, width, height}; }
  Box Inset(int by) const { return {left + by, top + by, width - 2 * by, height - 2 * by}; }
  Box Intersected(const Box& o) const;
  bool operator==(const Box&) const = default;
};

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

namespace colour {
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Lime{0, 255, 0};
inline constexpr Rgb Yellow{255, 255, 0};
// The light and dark edges of a bevel.
inline constexpr Rgb ButtonShadow{128, 128, 128};
inline constexpr Rgb ButtonHighlight{255, 255, 255};
}  // namespace colour

std::string Describe(Rgb c);
std::string Describe(Point p);
std::string Describe(const Box& b);

// A piece of the screen, addressed in screen coordinates: a crop keeps the position it was
// cut from, so two crops of the same place compare pixel for pixel.
class Image {
 public:
  Image() = default;
  Image(Box area, std::vector<Rgb> pixels);

  const Box& Area() const { return area_; }
  bool Empty() const { return area_.width <= 0 || area_.height <= 0; }
  Rgb At(Point screen) const;
  Image Crop(const Box& screen) const;
  int Count(const Box& screen, const std::function<bool(Rgb)>& match) const;
  // The smallest box holding every matching pixel of the given area; empty when none match.
  Box BoundsOf(const Box& screen, const std::function<bool(Rgb)>& match) const;
  const std::vector<Rgb>& Pixels() const { return pixels_; }
  bool operator==(const Image&) const = default;

 private:
  Box area_;
  std::vector<Rgb> pixels_;
};

// For test failure messages: where the picture is, not its thousands of pixels.
void PrintTo(const Image& image, std::ostream* out);

// How many pixels of two crops of the same area differ (all of them if the areas differ).
int DifferingPixels(const Image& a, const Image& b);
// The smallest box holding every pixel where two crops of the same area differ.
Box DifferenceBounds(const Image& a, const Image& b);

}  // namespace x11
