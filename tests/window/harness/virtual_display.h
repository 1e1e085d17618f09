#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tests/window/harness/x11_harness.h"

namespace wintest {

// A private X server (Xvfb) on a display number it picks itself, so tests never touch the
// developer's desktop and parallel test processes never share a screen.
class VirtualDisplay {
 public:
  VirtualDisplay(int width, int height, const std::filesystem::path& log);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":N", ready for XOpenDisplay and the DISPLAY variable.
  const std::string& Name() const { return name_; }

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
};

}  // namespace wintest
