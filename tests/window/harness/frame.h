#pragma once

#include <functional>

#include "tests/window/harness/image.h"

namespace wintest {

// One capture of the screen, read in the game's client coordinates.
class Frame {
 public:
  Frame(Image screen, Point clientOrigin) : screen_(std::move(screen)), origin_(clientOrigin) {}

  const Image& Screen() const { return screen_; }
  Point ClientOrigin() const { return origin_; }
  Rgb At(Point client) const { return screen_.At(client + origin_); }
  Image Crop(const Box& client) const { return screen_.Crop(client.Offset(origin_)); }
  int Count(const Box& client, const std::function<bool(Rgb)>& match) const {
    return screen_.Count(client.Offset(origin_), match);
  }
  // In client coordinates.
  Box BoundsOf(const Box& client, const std::function<bool(Rgb)>& match) const;

 private:
  Image screen_;
  Point origin_;
};

}  // namespace wintest
