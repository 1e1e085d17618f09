/*
 * Builds a Frame from one grab, the client origin and the scale. At scale 1, reads go to the grab
 * shifted by the origin. At larger scales, the constructor samples one screen pixel per client
 * pixel into a client-addressed image, and every later read uses that image.
 */
#include "tests/window/harness/frame.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace wintest {
namespace {

// Rounds toward negative infinity where C++ truncates: FloorDiv(-3, 2) gives -1 from the division,
// then -1 more, so -2.
int FloorDiv(int a, int b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// The client pixels whose top-left screen pixel lies in `area`, each read there.
Image Sample(const Image& screen, Point origin, int scale) {
  const Box& area = screen.Area();
  // A ceiling, so the first client column is the first whose top-left screen pixel lies in the
  // grab. With origin.x 5, scale 2 and area.left 0, left is FloorDiv(-4, 2) = -2, read at screen x
  // 1.
  const int left = FloorDiv(area.left - origin.x + scale - 1, scale);
  const int top = FloorDiv(area.top - origin.y + scale - 1, scale);
  const int right = FloorDiv(area.Right() - 1 - origin.x, scale) + 1;
  const int bottom = FloorDiv(area.Bottom() - 1 - origin.y, scale) + 1;
  // A grab holding no whole top-left pixel gives an empty box, not a negative size.
  const Box client{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
  std::vector<Rgb> pixels;
  pixels.reserve(static_cast<std::size_t>(client.width) * static_cast<std::size_t>(client.height));
  for (int y = client.top; y < client.Bottom(); ++y) {
    for (int x = client.left; x < client.Right(); ++x) {
      pixels.push_back(screen.At(origin + Point{x * scale, y * scale}));
    }
  }
  return Image(client, std::move(pixels));
}

}  // namespace

Frame::Frame(Image screen, Point clientOrigin, int scale)
    : screen_(std::move(screen)), origin_(clientOrigin), scale_(scale) {
  if (scale_ < 1) throw std::invalid_argument("a frame's scale is a whole number from 1 up");
  if (scale_ > 1) sampled_ = Sample(screen_, origin_, scale_);
}

Point Frame::ToScreen(Point client) const {
  return origin_ + Point{client.x * scale_, client.y * scale_};
}

Box Frame::ToScreen(const Box& client) const {
  const Point corner = ToScreen(client.TopLeft());
  return {corner.x, corner.y, client.width * scale_, client.height * scale_};
}

Rgb Frame::At(Point client) const {
  return scale_ == 1 ? screen_.At(client + origin_) : sampled_.At(client);
}

int Frame::Count(const Box& client, const std::function<bool(Rgb)>& match) const {
  return scale_ == 1 ? screen_.Count(client.Offset(origin_), match) : sampled_.Count(client, match);
}

Box Frame::BoundsOf(const Box& client, const std::function<bool(Rgb)>& match) const {
  if (scale_ > 1) return sampled_.BoundsOf(client, match);
  return screen_.BoundsOf(client.Offset(origin_), match).Offset({-origin_.x, -origin_.y});
}

}  // namespace wintest
