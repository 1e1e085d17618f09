/*
 * Keeps one Xlib connection through which the probe finds the windows it measures, learns where
 * they draw, reads pixels back, drives the pointer and times the screen's refresh. Events are read
 * only inside the calls that wait or collect: WaitForMappedWindow, WaitForDamage and TakeDamage
 * drain the queue through HandleEvent. HandleEvent files top-level map notifications into mapped_
 * and damage rectangles of the tracked window into damaged_. TrackDamage has to come first for
 * damage to be reported, and StopTracking drops whatever was collected. RefreshIntervalMs takes
 * Present events out of the same queue by predicate and leaves the others queued.
 */
#include "bench/probe/x_screen.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xpresent.h>
#include <poll.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace probe {

namespace {

// The programs under watch come and go: a request about a window that has just been destroyed
// fails, and that is no reason to stop measuring.
int IgnoreError(Display*, XErrorEvent*) {
  // Returning zero lets Xlib carry on. Once installed, every protocol error on this connection is
  // dropped, whichever request caused it.
  return 0;
}

}  // namespace

XScreen::XScreen() {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) throw std::runtime_error("cannot open the X display");
  root_ = DefaultRootWindow(display_);
  XSetErrorHandler(IgnoreError);
  int error = 0, major = 0, minor = 0;
  // Only the extension's presence matters; both the event and error bases land in the same scratch
  // variable.
  if (!XTestQueryExtension(display_, &error, &error, &major, &minor)) {
    throw std::runtime_error("the X server has no XTEST");
  }
  // damageEvent_ keeps the event base, because a damage notification arrives as that base plus
  // XDamageNotify, which is what HandleEvent compares against.
  if (!XDamageQueryExtension(display_, &damageEvent_, &error)) {
    throw std::runtime_error("the X server has no DAMAGE");
  }
  // The DAMAGE protocol expects a version query before any damage object is created; the numbers
  // it returns are not used.
  XDamageQueryVersion(display_, &major, &minor);
  // Selecting substructure events on the root delivers a MapNotify for every top-level window from
  // here on. WaitForMappedWindow depends on this to see windows mapped before it was called.
  XSelectInput(display_, root_, SubstructureNotifyMask);
  XSync(display_, False);
}

XScreen::~XScreen() {
  StopTracking();
  XCloseDisplay(display_);
}

int XScreen::Width() const {
  return DisplayWidth(display_, DefaultScreen(display_));
}

int XScreen::Height() const {
  return DisplayHeight(display_, DefaultScreen(display_));
}

void XScreen::HandleEvent(const XEvent& event) {
  // Requiring the root as the reporting window keeps only maps of the root's own children, that
  // is, top-level windows.
  if (event.type == MapNotify && event.xmap.event == root_) {
    mapped_.push_back(event.xmap.window);
  } else if (event.type == damageEvent_ + XDamageNotify) {
    const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
    // Notifications still queued for a window tracked earlier are dropped once TrackDamage
    // switches to another window.
    if (notify.drawable == tracked_) {
      damaged_.push_back({notify.area.x, notify.area.y, notify.area.width, notify.area.height});
    }
  }
}

// XPending also reads whatever has reached the socket, so the socket is polled only when nothing
// is queued. The loop then checks again after every wake-up.
bool XScreen::WaitForEvent(Clock::time_point deadline) {
  for (;;) {
    if (XPending(display_) > 0) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display_), POLLIN, 0};
    // Rounded up: a zero timeout would spin until the deadline.
    poll(&fd, 1, static_cast<int>((left + 999) / 1000));
  }
}

// Draining the queue first means that maps which have already arrived are cleared as well. Any
// damage rectangles collected so far are discarded along with them.
void XScreen::ForgetMappedWindows() {
  TakeDamage();
  mapped_.clear();
}

std::optional<Window> XScreen::WaitForMappedWindow(const std::string& title,
                                                   Clock::time_point deadline) {
  for (;;) {
    // Windows are taken oldest first. Windows that do not match are removed, so a later wait will
    // not see them again.
    while (!mapped_.empty()) {
      const Window window = mapped_.front();
      mapped_.erase(mapped_.begin());
      char* name = nullptr;
      // XFetchName returns zero when the window has no name or no longer exists, and then no
      // comparison is made.
      const bool match =
          XFetchName(display_, window, &name) != 0 && name != nullptr && title == name;
      if (name != nullptr) XFree(name);
      if (match) return window;
    }
    if (!WaitForEvent(deadline)) return std::nullopt;
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      HandleEvent(event);
    }
  }
}

// The attributes give the size, but their position is relative to the parent. Translating the
// window's origin into root coordinates gives the position on the screen.
Area XScreen::Geometry(Window window) {
  XWindowAttributes a{};
  XGetWindowAttributes(display_, window, &a);
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child);
  return {x, y, a.width, a.height};
}

void XScreen::TrackDamage(Window window) {
  StopTracking();
  tracked_ = window;
  // With raw rectangles every drawing operation is reported as its own rectangle, rather than
  // merged into a region.
  damage_ = XDamageCreate(display_, window, XDamageReportRawRectangles);
  // Synchronising makes the damage object exist on the server before the caller makes anything
  // draw, so the first drawing is not missed.
  XSync(display_, False);
}

void XScreen::StopTracking() {
  if (damage_ != 0) {
    XDamageDestroy(display_, damage_);
    XSync(display_, False);
  }
  damage_ = 0;
  tracked_ = 0;
  damaged_.clear();
}

bool XScreen::WaitForDamage(Clock::time_point deadline) {
  // Only rectangles that arrive during this call count, because the collected ones are neither
  // cleared nor counted here; TakeDamage hands them out.
  const std::size_t before = damaged_.size();
  while (damaged_.size() == before) {
    if (!WaitForEvent(deadline)) return false;
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      HandleEvent(event);
    }
  }
  return true;
}

std::vector<Area> XScreen::TakeDamage() {
  // Draining first includes rectangles that have already arrived but are not yet handled. The swap
  // then leaves damaged_ empty.
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    HandleEvent(event);
  }
  std::vector<Area> taken;
  taken.swap(damaged_);
  return taken;
}

std::vector<Rgb> XScreen::Read(const Area& area) {
  std::vector<Rgb> pixels;
  XImage* image = XGetImage(display_, root_, area.x, area.y, static_cast<unsigned>(area.width),
                            static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  // An image that cannot be fetched yields an empty vector rather than width × height pixels.
  if (image == nullptr) return pixels;
  // Each channel is scaled to eight bits by shifting. A 5-bit red mask 0xF800 holding 31 gives
  // shift 11, and 31 << 3 = 248. An 8-bit mask passes unchanged, and a 10-bit mask loses its two
  // low bits.
  const auto channel = [](unsigned long pixel, unsigned long mask) {
    const int shift = std::countr_zero(mask), bits = std::popcount(mask);
    const unsigned long v = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>(bits >= 8 ? v >> (bits - 8) : v << (8 - bits));
  };
  // The product is taken in size_t, so a large area cannot overflow int here.
  pixels.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      pixels.push_back({channel(p, image->red_mask), channel(p, image->green_mask),
                        channel(p, image->blue_mask)});
    }
  }
  XDestroyImage(image);
  return pixels;
}

void XScreen::MovePointer(int x, int y) {
  // Screen -1 means the screen the pointer is currently on. Flushing sends the fake event now
  // instead of with some later request.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XFlush(display_);
}

void XScreen::Press(unsigned button) {
  XTestFakeButtonEvent(display_, button, True, CurrentTime);
  XFlush(display_);
}

void XScreen::Release(unsigned button) {
  XTestFakeButtonEvent(display_, button, False, CurrentTime);
  XFlush(display_);
}

// The message is the WM_PROTOCOLS / WM_DELETE_WINDOW client message, with 32-bit data. Sent with
// no event mask, it goes to the client that created the window, and that client decides whether to
// close.
void XScreen::RequestClose(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

void XScreen::Flush() {
  XFlush(display_);
}

namespace {

// Only the opcode is read by the predicate; the serial is compared after the event's data has been
// fetched.
struct PresentMatch {
  int opcode;
  std::uint32_t serial;
};

// Any complete event: its serial is only known once its data is fetched, outside the predicate.
Bool IsPresentComplete(Display*, XEvent* event, XPointer arg) {
  return event->type == GenericEvent &&
         event->xcookie.extension == reinterpret_cast<const PresentMatch*>(arg)->opcode &&
         event->xcookie.evtype == PresentCompleteNotify;
}

// The counter and the time in microseconds of the frame asked for; other events stay queued.
std::pair<std::uint64_t, std::uint64_t> FrameAt(Display* display, int opcode, Window window,
                                                std::uint64_t target) {
  // The serial keeps rising across calls, so a completion left over from an earlier request is not
  // taken for this one.
  static std::uint32_t serial = 0;
  XPresentNotifyMSC(display, window, ++serial, target, 0, 0);
  PresentMatch match{opcode, serial};
  XEvent event;
  for (;;) {
    // XIfEvent blocks until a matching event is queued, and removes only that event from the
    // queue.
    XIfEvent(display, &event, IsPresentComplete, reinterpret_cast<XPointer>(&match));
    // An event whose data cannot be fetched is skipped. The data of other completions is freed
    // before the next wait.
    if (!XGetEventData(display, &event.xcookie)) continue;
    const auto* complete = static_cast<const XPresentCompleteNotifyEvent*>(event.xcookie.data);
    if (complete->serial_number == match.serial) break;
    XFreeEventData(display, &event.xcookie);
  }
  const auto* complete = static_cast<const XPresentCompleteNotifyEvent*>(event.xcookie.data);
  const std::pair<std::uint64_t, std::uint64_t> at{complete->msc, complete->ust};
  XFreeEventData(display, &event.xcookie);
  return at;
}

}  // namespace

double XScreen::RefreshIntervalMs(int frames) {
  int opcode = 0, event = 0, error = 0;
  if (!XPresentQueryExtension(display_, &opcode, &event, &error)) {
    throw std::runtime_error("the X server has no Present extension to count its frames");
  }
  // The server sends completion events only to a selection on the window, and the selection is
  // released once both frames are known.
  const XID selection = XPresentSelectInput(display_, root_, PresentCompleteNotifyMask);
  // A frame already past is answered at once, with the current count.
  const auto [firstCount, firstTime] = FrameAt(display_, opcode, root_, 0);
  // Example: a first frame of 1000 at 5 000 000 µs and frames = 60 ask for frame 1060. If that
  // frame arrives at 6 000 000 µs, the result is 1 000 000 / 1e3 / 60 ≈ 16.67 ms.
  const auto [lastCount, lastTime] =
      FrameAt(display_, opcode, root_, firstCount + static_cast<std::uint64_t>(frames));
  XPresentFreeInput(display_, root_, selection);
  // Checking the count first keeps the division below from dividing by zero or by a wrapped
  // difference.
  if (lastCount <= firstCount) throw std::runtime_error("the frame counter did not advance");
  return static_cast<double>(lastTime - firstTime) / 1e3 /
         static_cast<double>(lastCount - firstCount);
}

}  // namespace probe
