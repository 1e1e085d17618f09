#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/x11/image.h"

struct _XDisplay;

namespace x11 {

using WindowId = unsigned long;

// A program's own top-level window: a child of the root, or, under a window manager that
// reparents, the client window inside the manager's frame.
struct TopLevelWindow {
  WindowId id = 0;
  std::string title;
  Box bounds;  // screen pixels, without any frame a window manager might add
  bool viewable = false;
};

enum class Key {
  Return,
  Escape,
  Space,
  Tab,
  Digit1,
  Digit2,
  Digit3,
  Keypad1,
  Keypad2,
  Keypad3,
  NumLock,
  F1,
  Left,
  Right,
  Up,
  Down,
  BackSpace,
  Delete,
  LetterA,
  LetterQ,
  LetterX,
};

// One client connection to an X display: reads the screen and sends input through the XTest
// extension, so the program under test gets the same events as from a real mouse and keyboard.
// It knows the program only by its windows and pixels.
class XScreen {
 public:
  // An empty name opens the display named by DISPLAY.
  explicit XScreen(const std::string& displayName = {});
  ~XScreen();
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;

  Box Bounds() const;
  Image Grab() const;
  Image Grab(const Box& area) const;
  // The pixels of `area`, row by row, as Grab has them but without an Image around them; empty
  // when the area is not wholly on the screen.
  std::vector<Rgb> Read(const Box& area) const;

  void MovePointer(Point screen);
  void ButtonDown(int button);
  void ButtonUp(int button);
  // Moves, presses and releases in one go, as a quick hand does: the program gets all three
  // events at once rather than one at a time.
  void QuickClick(Point screen, int button);
  void KeyDown(Key key);
  void KeyUp(Key key);
  // Gives the keyboard to `window`, as a window manager does when it is clicked, or to nobody
  // (0), as when another program's window takes it.
  void FocusWindow(WindowId window);
  // Waits until the server has handled everything sent so far (not until the program under
  // test has: that only shows on the screen).
  void Sync();
  // Lets go of a connection whose server has gone, without a word to it: closing it the usual
  // way would have Xlib find it broken and end this process. Nothing may be called after.
  void Abandon();

  // Input sent without waiting for the server: for a caller that watches the screen for the
  // effect itself and times it, where a round trip of its own would be counted in.
  void SendMotion(Point screen);
  void SendButton(int button, bool down);
  void Flush();

  std::vector<TopLevelWindow> TopLevelWindows() const;
  // The window's area in screen pixels.
  Box Geometry(WindowId window) const;

  // Windows mapped so far are of no interest to the next wait. The first call starts the watch
  // on the root window, so a window mapped after it is not missed.
  void ForgetMappedWindows();
  // Waits until a top-level window with this title is mapped (see ForgetMappedWindows).
  std::optional<WindowId> WaitForMappedWindow(const std::string& title,
                                              std::chrono::steady_clock::time_point deadline);

  // Reports every drawing on `window` from now on, rectangle by rectangle (the DAMAGE
  // extension).
  void TrackDamage(WindowId window);
  void StopTracking();
  // Waits until some drawing is reported or the deadline passes; true when some was.
  bool WaitForDamage(std::chrono::steady_clock::time_point deadline);
  // The rectangles drawn on since the last call, in window pixels, and forgets them.
  std::vector<Box> TakeDamage();
  // Makes the whole window exposed, as when a window above it goes away.
  void ExposeAll(WindowId window);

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

  // The time between two refreshes of the screen, from the server's own frame counter and clock
  // (the Present extension) over a dozen frames: what the display in use does, however busy the
  // machine running the scenario is. Throws if the server has no such counter.
  std::chrono::microseconds RefreshInterval();

 private:
  void HandleEvents();
  bool HasProtocol(WindowId window, const char* protocol) const;
  // A WM_PROTOCOLS message, as a window manager sends one.
  void SendProtocol(WindowId window, const char* protocol);
  bool WaitForEvent(std::chrono::steady_clock::time_point deadline);

  _XDisplay* display_ = nullptr;
  bool watchingMaps_ = false;
  std::vector<WindowId> mapped_;
  int damageEvent_ = -1;  // the DAMAGE extension's first event, once asked for
  unsigned long damage_ = 0;
  WindowId tracked_ = 0;
  std::vector<Box> damaged_;
};

}  // namespace x11
