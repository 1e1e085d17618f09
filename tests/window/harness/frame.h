#pragma once

#include <functional>

#include "tests/window/harness/x11_harness.h"

namespace wintest {

// One capture of the screen, read in the game's client coordinates. On a scaled display every
// client pixel covers `scale` x `scale` screen pixels; reading a client pixel reads the top-left
// one of them, so the checks written for an unscaled window read a scaled one unchanged.
class Frame {
 public:
  Frame(Image screen, Point clientOrigin, int scale = 1);

  const Image& Screen() const { return screen_; }
  Point ClientOrigin() const { return origin_; }
  int Scale() const { return scale_; }
  // Where a client pixel, or the block of screen pixels of a client box, lies on the screen.
  Point ToScreen(Point client) const;
  Box ToScreen(const Box& client) const;

  Rgb At(Point client) const;
  // The screen pixels of the box, every one of them.
  Image Crop(const Box& client) const { return screen_.Crop(ToScreen(client)); }
  // Counted in client pixels.
  int Count(const Box& client, const std::function<bool(Rgb)>& match) const;
  // In client coordinates.
  Box BoundsOf(const Box& client, const std::function<bool(Rgb)>& match) const;

 private:
  Image screen_;
  Point origin_;
  int scale_;
  // One pixel per client pixel, addressed in client coordinates; only made when scaled.
  Image sampled_;
};

}  // namespace wintest
