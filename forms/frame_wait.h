#pragma once

#include <chrono>

namespace forms {

using FrameClock = std::chrono::steady_clock;
using FrameDuration = std::chrono::microseconds;

// However slow or silent the display, one synchronous repaint waits no longer than this after
// its painting: a replay of a few hundred moves must never turn into a slide show.
inline constexpr FrameDuration LongestFrameWait{33'333};

// The time between two refreshes of a display that refreshes `hertz` times a second. A rate
// that cannot be a display's (0, or 1, which Windows reports for "the hardware's default", or
// anything not a number) is taken for the 60 Hz of most displays.
FrameDuration RefreshInterval(double hertz);

// What a back end offers the wait that ends a synchronous repaint: its display's own signal of
// the next frame (X's Present extension, the Windows compositor's flush) and a way to sleep.
class FrameSignal {
 public:
  enum class Answer {
    Frame,           // the display signalled a frame
    NoneByDeadline,  // it had not by the deadline
    Failed,          // it could not be asked, or its answer was an error, at once
  };
  virtual ~FrameSignal() = default;
  // Whether the display has a signal to ask for now.
  virtual bool CanAsk() = 0;
  // Asks for the next frame and waits for the signal, until the deadline where the platform can
  // be told one (the Windows compositor cannot: its answer may come late).
  virtual Answer AskAndWait(FrameClock::time_point deadline) = 0;
  // Sleeps, handling no event: input that comes meanwhile waits for the repaint's caller.
  virtual void SleepUntil(FrameClock::time_point until) = 0;
  virtual FrameClock::time_point Now() const { return FrameClock::now(); }
};

// What the back ends decide alike about the wait that ends a synchronous repaint: whether the
// display's own signal of its next frame can be trusted, and, where it cannot, when the frame
// it would have signalled comes. One per program: there is one display to wait for.
class FramePacer {
 public:
  // The whole wait, its painting done: ask the display while it is trusted and can be asked,
  // wait for its answer, give up at the deadline, and keep time by the clock at the display's
  // `interval` when the display gave no answer that ends the wait.
  void Wait(FrameSignal& display, FrameDuration interval);

  // Whether to ask the display for its next frame: no longer, once it has answered outside a
  // frame's span three times running (Wine's DwmFlush returns at once; a stalled compositor
  // would make the replay crawl).
  bool TrustsDisplay() const { return misses_ < MissesBeforeDistrust; }
  // The display was asked at `asked` and answered at `answered`. True when that answer ends
  // the wait; false when it came too soon to be a frame and the wait goes on to NextFrame.
  bool Answered(FrameClock::time_point asked, FrameClock::time_point answered,
                FrameDuration interval);
  // The display was asked and gave no answer by the deadline.
  void Unanswered() { ++misses_; }
  // For a display that gives no usable signal: the moment a repaint whose painting is done at
  // `now` stops waiting. Frames follow each other `interval` apart from the first repaint of a
  // run of them, as a display's refreshes do, so painting time is not added to every frame;
  // never later than LongestFrameWait after `now`.
  FrameClock::time_point NextFrame(FrameClock::time_point now, FrameDuration interval);
  // The latest moment a wait that begins at `start` may end.
  static FrameClock::time_point Deadline(FrameClock::time_point start) {
    return start + LongestFrameWait;
  }

 private:
  static constexpr int MissesBeforeDistrust = 3;
  int misses_ = 0;
  bool haveFrame_ = false;
  FrameClock::time_point lastFrame_{};
};

}  // namespace forms
