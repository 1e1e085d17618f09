#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/window/harness/x11_harness.h"

namespace wintest {

// The screen of an Xvfb started with -fbdir, read straight from the file the server draws in
// (an XWD image it keeps mapped). Reading it asks nothing of the server, so a scenario can
// watch the screen as often as it likes without slowing the game it watches.
class ScreenFile {
 public:
  explicit ScreenFile(const std::filesystem::path& file);
  ~ScreenFile();
  ScreenFile(const ScreenFile&) = delete;
  ScreenFile& operator=(const ScreenFile&) = delete;

  Box Bounds() const { return {0, 0, width_, height_}; }
  // The pixels of the area as they are now. Nothing stops the server drawing while they are
  // read: a picture may be half of one frame and half of the next.
  Image Read(const Box& area) const;
  // The same, as the file holds them: a copy to compare with the next one (many times faster
  // than reading colours), and its colours when it is worth looking at.
  void CopyRaw(const Box& area, std::vector<std::uint32_t>& raw) const;
  Image Colours(const Box& area, const std::vector<std::uint32_t>& raw) const;

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  const std::uint8_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int bytesPerLine_ = 0;
  bool bigEndianPixels_ = false;
  int redShift_ = 0, greenShift_ = 0, blueShift_ = 0;
};

}  // namespace wintest
