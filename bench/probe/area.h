#pragma once

namespace probe {

// A rectangle of screen or window pixels.
struct Area {
  int x = 0, y = 0, width = 0, height = 0;
};

}  // namespace probe
