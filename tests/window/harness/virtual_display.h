#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tests/window/harness/child_process.h"

namespace wintest {

// A private X server (Xvfb) on a display number it picks itself, so tests never touch the
// developer's desktop and parallel test processes never share a screen.
class VirtualDisplay {
 public:
  // `depth` bits per pixel: 24 is TrueColor, 16 TrueColor in 5-6-5, 8 a PseudoColor screen whose
  // programs share one colour map of 256 entries.
  VirtualDisplay(int width, int height, int depth, const std::filesystem::path& log);
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":N", ready for XOpenDisplay and the DISPLAY variable.
  const std::string& Name() const { return name_; }
  // Ends the server at once (SIGKILL), as a crash would, and waits until it has gone: its
  // clients find their connections broken.
  void Kill();

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
};

}  // namespace wintest
