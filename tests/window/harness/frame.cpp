#include "tests/window/harness/frame.h"

namespace wintest {

Box Frame::BoundsOf(const Box& client, const std::function<bool(Rgb)>& match) const {
  return screen_.BoundsOf(client.Offset(origin_), match).Offset({-origin_.x, -origin_.y});
}

}  // namespace wintest
