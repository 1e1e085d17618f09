/*
 * Holds snapshots of screen areas as RGB pixels, with the box arithmetic under them. Every lookup
 * is in screen coordinates: At subtracts the image's own origin, and Crop, Count and BoundsOf
 * first clip the asked-for box to the image, so parts outside it are skipped instead of throwing.
 * DifferingPixels and DifferenceBounds tell how two crops differ, and PrintTo gives a short
 * identity for test messages.
 */
#include "tests/support/x11/image.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace x11 {

Box Box::Intersected(const Box& o) const {
  const int l = std::max(left, o.left), t = std::max(top, o.top);
  const int r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
  // Disjoint boxes give an empty box at the clipped corner: {0,0,10,10} with {20,5,4,4} gives
  // {20,5,0,0}.
  if (r <= l || b <= t) return {l, t, 0, 0};
  return {l, t, r - l, b - t};
}

std::string Describe(Rgb c) {
  // Seven characters and the terminator, such as #FF8000.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

std::string Describe(Point p) {
  return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
}

std::string Describe(const Box& b) {
  return std::to_string(b.width) + "x" + std::to_string(b.height) + " at " + Describe(b.TopLeft());
}

Image::Image(Box area, std::vector<Rgb> pixels) : area_(area), pixels_(std::move(pixels)) {
  // Pixels are row by row, width times height: a 3x2 area needs exactly 6.
  if (pixels_.size() !=
      static_cast<std::size_t>(area_.width) * static_cast<std::size_t>(area_.height)) {
    throw std::invalid_argument("image size does not match its area");
  }
}

Rgb Image::At(Point screen) const {
  if (!area_.Contains(screen)) {
    throw std::out_of_range("pixel " + Describe(screen) + " is outside the image " +
                            Describe(area_));
  }
  const auto x = static_cast<std::size_t>(screen.x - area_.left);
  const auto y = static_cast<std::size_t>(screen.y - area_.top);
  // In a 4-wide image at left 10 and top 20, screen (12,21) is index 1*4+2 = 6.
  return pixels_[y * static_cast<std::size_t>(area_.width) + x];
}

Image Image::Crop(const Box& screen) const {
  const Box area = screen.Intersected(area_);
  std::vector<Rgb> pixels;
  pixels.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
  for (int y = area.top; y < area.Bottom(); ++y) {
    for (int x = area.left; x < area.Right(); ++x) pixels.push_back(At({x, y}));
  }
  return Image(area, std::move(pixels));
}

int Image::Count(const Box& screen, const std::function<bool(Rgb)>& match) const {
  const Box area = screen.Intersected(area_);
  int count = 0;
  for (int y = area.top; y < area.Bottom(); ++y) {
    for (int x = area.left; x < area.Right(); ++x) count += match(At({x, y})) ? 1 : 0;
  }
  return count;
}

Box Image::BoundsOf(const Box& screen, const std::function<bool(Rgb)>& match) const {
  const Box area = screen.Intersected(area_);
  // Starts inverted, so the first match sets all four edges; right and bottom are exclusive.
  int left = area.Right(), top = area.Bottom(), right = area.left, bottom = area.top;
  for (int y = area.top; y < area.Bottom(); ++y) {
    for (int x = area.left; x < area.Right(); ++x) {
      if (!match(At({x, y}))) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  // No pixel matched: an empty box at the area's corner.
  if (right <= left) return {area.left, area.top, 0, 0};
  return {left, top, right - left, bottom - top};
}

void PrintTo(const Image& image, std::ostream* out) {
  // Each channel byte is xored in and then multiplied, giving a 32-bit value printed as eight hex
  // digits, so different pictures of one area usually print differently.
  std::uint32_t hash = 2166136261u;
  for (const Rgb& c : image.Pixels()) {
    for (const std::uint8_t channel : {c.r, c.g, c.b}) hash = (hash ^ channel) * 16777619u;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%08X", hash);
  *out << "picture " << Describe(image.Area()) << " #" << text;
}

int DifferingPixels(const Image& a, const Image& b) {
  // Different areas count every pixel of the larger image.
  if (a.Area() != b.Area()) return static_cast<int>(std::max(a.Pixels().size(), b.Pixels().size()));
  int differing = 0;
  for (std::size_t i = 0; i < a.Pixels().size(); ++i) {
    differing += a.Pixels()[i] == b.Pixels()[i] ? 0 : 1;
  }
  return differing;
}

}  // namespace x11

namespace x11 {

Box DifferenceBounds(const Image& a, const Image& b) {
  // Different areas are reported as the whole of the first image.
  if (a.Area() != b.Area()) return a.Area();
  int left = a.Area().Right(), top = a.Area().Bottom(), right = a.Area().left,
      bottom = a.Area().top;
  for (int y = a.Area().top; y < a.Area().Bottom(); ++y) {
    for (int x = a.Area().left; x < a.Area().Right(); ++x) {
      if (a.At({x, y}) == b.At({x, y})) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (right <= left) return {a.Area().left, a.Area().top, 0, 0};
  return {left, top, right - left, bottom - top};
}

}  // namespace x11
