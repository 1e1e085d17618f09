#include "forms/fltk/frame_wait.h"

#include "forms/frame_wait.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <X11/extensions/Xpresent.h>
#include <X11/extensions/Xrandr.h>
#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <thread>
#include <vector>

namespace forms::fltk {

namespace {

// The refresh rate of the output that shows the window's centre, from RandR's mode timings;
// 0 when there is no such output or the server gives no timings (Xvfb's modes have none).
double OutputHertz(Display* display, Window window) {
  int eventBase = 0, errorBase = 0;
  if (!XRRQueryExtension(display, &eventBase, &errorBase)) return 0;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return 0;
  const Window root = attributes.root;
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, root, attributes.width / 2, attributes.height / 2, &x, &y,
                        &child);
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
  if (resources == nullptr) return 0;
  double hertz = 0;
  for (int c = 0; c < resources->ncrtc && hertz == 0; ++c) {
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[c]);
    if (crtc == nullptr) continue;
    const bool showsCentre = crtc->mode != None && x >= crtc->x && y >= crtc->y &&
                             x < crtc->x + static_cast<int>(crtc->width) &&
                             y < crtc->y + static_cast<int>(crtc->height);
    for (int m = 0; showsCentre && m < resources->nmode; ++m) {
      const XRRModeInfo& mode = resources->modes[m];
      if (mode.id != crtc->mode) continue;
      double lines = mode.vTotal;
      if (mode.modeFlags & RR_DoubleScan) lines *= 2;
      if (mode.modeFlags & RR_Interlace) lines /= 2;
      if (mode.hTotal != 0 && lines != 0)
        hertz = static_cast<double>(mode.dotClock) / (mode.hTotal * lines);
    }
    XRRFreeCrtcInfo(crtc);
  }
  XRRFreeScreenResources(resources);
  return hertz;
}

struct CompleteMatch {
  int opcode;
};

Bool IsPresentComplete(Display*, XEvent* event, XPointer arg) {
  const auto* match = reinterpret_cast<const CompleteMatch*>(arg);
  return event->type == GenericEvent && event->xcookie.extension == match->opcode &&
         event->xcookie.evtype == PresentCompleteNotify;
}

// The three calls of the Present library the frame wait makes. The library is opened when the
// first replay waits for a frame, not linked: every start of the game would otherwise load and
// relocate it for a replay that most games never ask for.
struct PresentCalls {
  decltype(&XPresentQueryExtension) queryExtension = nullptr;
  decltype(&XPresentSelectInput) selectInput = nullptr;
  decltype(&XPresentNotifyMSC) notifyMsc = nullptr;

  bool Load() {
    void* library = dlopen("libXpresent.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) return false;
    queryExtension =
        reinterpret_cast<decltype(queryExtension)>(dlsym(library, "XPresentQueryExtension"));
    selectInput = reinterpret_cast<decltype(selectInput)>(dlsym(library, "XPresentSelectInput"));
    notifyMsc = reinterpret_cast<decltype(notifyMsc)>(dlsym(library, "XPresentNotifyMSC"));
    return queryExtension != nullptr && selectInput != nullptr && notifyMsc != nullptr;
  }
};

// The Present extension's frame counter, asked about the window the replay draws in.
class PresentClock {
 public:
  explicit PresentClock(Display* display) : display_(display) {
    int event = 0, error = 0;
    // Without the library, the pacer keeps time by the refresh rate alone.
    available_ = present_.Load() && present_.queryExtension(display, &opcode_, &event, &error) != 0;
  }

  bool Available() const { return available_; }

  // Asks for the window's next frame and waits for word of it, until the deadline. Other events
  // read meanwhile stay queued, in order, for FLTK; a late answer to an earlier request is
  // dropped.
  FrameSignal::Answer WaitForFrame(Window window, FrameClock::time_point deadline) {
    if (std::find(selected_.begin(), selected_.end(), window) == selected_.end()) {
      present_.selectInput(display_, window, PresentCompleteNotifyMask);
      selected_.push_back(window);
    }
    const std::uint32_t serial = ++serial_;
    // The frame after the last one seen, or, if that one has passed, the next one.
    present_.notifyMsc(display_, window, serial, lastMsc_ + 1, 1, 0);
    CompleteMatch match{opcode_};
    for (;;) {
      XEvent event;
      // Flushes the request and reads what has arrived, without blocking.
      while (
          XCheckIfEvent(display_, &event, IsPresentComplete, reinterpret_cast<XPointer>(&match))) {
        if (!XGetEventData(display_, &event.xcookie)) continue;
        const auto* complete = static_cast<const XPresentCompleteNotifyEvent*>(event.xcookie.data);
        const bool ours = complete->window == window && complete->serial_number == serial;
        if (ours) lastMsc_ = complete->msc;
        XFreeEventData(display_, &event.xcookie);
        if (ours) return FrameSignal::Answer::Frame;
      }
      const auto left = deadline - FrameClock::now();
      if (left <= FrameClock::duration::zero()) {
        // The counter may have started again lower (the window moved to another output).
        lastMsc_ = 0;
        return FrameSignal::Answer::NoneByDeadline;
      }
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
      const timespec timeout{static_cast<time_t>(ns / 1'000'000'000),
                             static_cast<long>(ns % 1'000'000'000)};
      pollfd connection{ConnectionNumber(display_), POLLIN, 0};
      if (ppoll(&connection, 1, &timeout, nullptr) < 0 && errno != EINTR) {
        return FrameSignal::Answer::Failed;
      }
    }
  }

 private:
  Display* display_;
  PresentCalls present_;
  bool available_ = false;
  int opcode_ = 0;
  std::vector<Window> selected_;
  std::uint32_t serial_ = 0;
  std::uint64_t lastMsc_ = 0;
};

// The window's frames, as the core's frame wait asks for them.
class WindowFrames : public FrameSignal {
 public:
  WindowFrames(PresentClock& present, Window window) : present_(present), window_(window) {}
  bool CanAsk() override { return present_.Available(); }
  Answer AskAndWait(FrameClock::time_point deadline) override {
    return present_.WaitForFrame(window_, deadline);
  }
  void SleepUntil(FrameClock::time_point until) override { std::this_thread::sleep_until(until); }

 private:
  PresentClock& present_;
  Window window_;
};

}  // namespace

void WaitForNextFrame(const Fl_Window& shown) {
  const Window window = fl_xid(&shown);
  if (fl_display == nullptr || window == 0) return;
  static FramePacer pacer;
  static PresentClock present(fl_display);
  static const FrameDuration interval = RefreshInterval(OutputHertz(fl_display, window));
  WindowFrames frames(present, window);
  pacer.Wait(frames, interval);
}

}  // namespace forms::fltk
