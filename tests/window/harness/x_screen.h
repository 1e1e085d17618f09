#pragma once

#include <string>
#include <vector>

#include "tests/window/harness/image.h"

struct _XDisplay;

namespace wintest {

using WindowId = unsigned long;

struct TopLevelWindow {
  WindowId id = 0;
  std::string title;
  Box bounds;  // screen pixels, without any frame a window manager might add
  bool viewable = false;
};

enum class Key { Return, Escape, Space, Tab };

// One client connection to an X display: reads the screen and sends input through the XTest
// extension, so the program under test gets the same events as from a real mouse and keyboard.
class XScreen {
 public:
  explicit XScreen(const std::string& displayName);
  ~XScreen();
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;

  Box Bounds() const;
  Image Grab() const;
  Image Grab(const Box& area) const;

  void MovePointer(Point screen);
  void ButtonDown(int button);
  void ButtonUp(int button);
  // Moves, presses and releases in one go, as a quick hand does: the program gets all three
  // events at once rather than one at a time.
  void QuickClick(Point screen, int button);
  void KeyDown(Key key);
  void KeyUp(Key key);
  // Waits until the server has handled everything sent so far (not until the program under
  // test has: that only shows on the screen).
  void Sync();

  std::vector<TopLevelWindow> TopLevelWindows() const;
  // Whether the window asked to be closed by a WM_DELETE_WINDOW message, as every window
  // manager expects of an application window.
  bool AcceptsDeleteRequest(WindowId window) const;
  // Closes the window the way a window manager does when the user clicks its close box.
  void RequestClose(WindowId window);

 private:
  _XDisplay* display_ = nullptr;
};

}  // namespace wintest
