#pragma once

#include "bench/probe/area.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The probe's own connection to the X server: it sees windows appear, is told where they are
// drawn on (DAMAGE), reads the screen's pixels and sends real pointer input (XTEST).
namespace probe {

using Clock = std::chrono::steady_clock;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

class XScreen {
 public:
  XScreen();
  ~XScreen();
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;

  int Width() const;
  int Height() const;

  // Windows mapped so far are of no interest to the next wait.
  void ForgetMappedWindows();
  // Waits until a top-level window with this title is mapped. The watch on the root window
  // starts when the screen is opened, so a window mapped since then is not missed.
  std::optional<Window> WaitForMappedWindow(const std::string& title, Clock::time_point deadline);
  // The window's area in screen pixels.
  Area Geometry(Window window);

  // Reports every drawing on `window` from now on, rectangle by rectangle.
  void TrackDamage(Window window);
  void StopTracking();
  // Waits until some drawing is reported or the deadline passes; true when some was.
  bool WaitForDamage(Clock::time_point deadline);
  // The rectangles drawn on since the last call, in window pixels, and forgets them.
  std::vector<Area> TakeDamage();

  // The screen's pixels in `area`, row by row.
  std::vector<Rgb> Read(const Area& area);

  void MovePointer(int x, int y);
  void Press(unsigned button);
  void Release(unsigned button);
  // What a window manager sends when the player closes the window.
  void RequestClose(Window window);
  void Flush();

  // The time between two refreshes of the screen, in milliseconds, from the server's own frame
  // counter and clock (Present) over `frames` frames. Throws without Present.
  double RefreshIntervalMs(int frames);

 private:
  void HandleEvent(const XEvent& event);
  bool WaitForEvent(Clock::time_point deadline);

  Display* display_ = nullptr;
  Window root_ = 0;
  int damageEvent_ = 0;
  Damage damage_ = 0;
  Window tracked_ = 0;
  std::vector<Area> damaged_;
  std::vector<Window> mapped_;
};

}  // namespace probe
