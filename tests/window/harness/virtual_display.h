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
  // `depth` bits per pixel: 24 is TrueColor, 16 TrueColor in 5-6-5, 8 a PseudoColor screen whose
  // programs share one colour map of 256 entries. With a `screenDirectory`, the server keeps its
  // screen in a file there (see ScreenFile).
  VirtualDisplay(int width, int height, int depth, const std::filesystem::path& log,
                 const std::filesystem::path& screenDirectory = {});
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":N", ready for XOpenDisplay and the DISPLAY variable.
  const std::string& Name() const { return name_; }
  // The file holding the screen, when the server was asked to keep one.
  std::filesystem::path ScreenFilePath() const { return screenFile_; }
  // Ends the server at once (SIGKILL), as a crash would, and waits until it has gone: its
  // clients find their connections broken.
  void Kill();

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
  std::filesystem::path screenFile_;
};

}  // namespace wintest
