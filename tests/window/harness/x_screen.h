#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/window/harness/image.h"

struct _XDisplay;

namespace wintest {

using WindowId = unsigned long;

// A program's own top-level window: a child of the root, or, under a window manager that
// reparents, the client window inside the manager's frame.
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
  // Lets go of a connection whose server has gone, without a word to it: closing it the usual
  // way would have Xlib find it broken and end this process. Nothing may be called after.
  void Abandon();

  std::vector<TopLevelWindow> TopLevelWindows() const;

  // Replaces the server's resource string (what xrdb loads), which programs read when they
  // connect.
  void SetResources(const std::string& resources);

  // A window manager has announced itself the EWMH way and manages the screen.
  bool WindowManagerReady() const;
  // Maps a window of its own until a window manager has taken it over (given it WM_STATE), then
  // destroys it. A manager that has only just announced itself may still drop the map requests
  // it gets (openbox does): this waits until it is past that.
  bool WindowManagerTakesWindows(std::chrono::milliseconds timeout);
  // The names of the window's _NET_WM_STATE atoms, as its window manager keeps them.
  std::vector<std::string> WindowStates(WindowId window) const;
  // Asks the window manager to maximize the window or to take it out of its maximized state,
  // as a pager or the title bar's button does.
  void RequestMaximized(WindowId window, bool maximized);
  // Whether the window asked to be closed by a WM_DELETE_WINDOW message, as every window
  // manager expects of an application window.
  bool AcceptsDeleteRequest(WindowId window) const;
  // Closes the window the way a window manager does when the user clicks its close box.
  void RequestClose(WindowId window);

 private:
  _XDisplay* display_ = nullptr;
};

}  // namespace wintest
