#include "forms/frame_wait.h"

#include <algorithm>
#include <cmath>

namespace forms {

namespace {

constexpr double DefaultHertz = 60;
// Above any display's refresh rate: a larger figure is a misreading.
constexpr double FastestHertz = 1000;

}  // namespace

FrameDuration RefreshInterval(double hertz) {
  const double rate =
      std::isfinite(hertz) && hertz > 1 && hertz <= FastestHertz ? hertz : DefaultHertz;
  return FrameDuration(std::lround(1e6 / rate));
}

bool FramePacer::Answered(FrameClock::time_point asked, FrameClock::time_point answered,
                          FrameDuration interval) {
  const auto took = answered - asked;
  // A refresh may come just after the request, but one that always does is no refresh; an
  // eighth of a frame tells the two apart without mistaking many real ones.
  const bool tooSoon = took < interval / 8;
  const bool tooLate = took > LongestFrameWait;
  if (tooSoon || tooLate) {
    ++misses_;
  } else {
    misses_ = 0;
  }
  if (tooSoon) return false;
  haveFrame_ = true;
  lastFrame_ = answered;
  return true;
}

void FramePacer::Wait(FrameSignal& display, FrameDuration interval) {
  const FrameClock::time_point start = display.Now();
  if (TrustsDisplay() && display.CanAsk()) {
    switch (display.AskAndWait(Deadline(start))) {
      case FrameSignal::Answer::Frame:
        if (Answered(start, display.Now(), interval)) return;
        // Too soon to be a frame: the clock decides.
        break;
      case FrameSignal::Answer::NoneByDeadline:
        // The whole of the bound is spent.
        Unanswered();
        return;
      case FrameSignal::Answer::Failed:
        Unanswered();
        break;
    }
  }
  display.SleepUntil(std::min(NextFrame(display.Now(), interval), Deadline(start)));
}

FrameClock::time_point FramePacer::NextFrame(FrameClock::time_point now, FrameDuration interval) {
  // Within a frame of the last one, the run goes on at the display's pace; otherwise a new run
  // starts, its first frame one interval away.
  const bool running = haveFrame_ && now >= lastFrame_ && now - lastFrame_ < interval;
  const FrameClock::time_point next = running ? lastFrame_ + interval : now + interval;
  haveFrame_ = true;
  lastFrame_ = std::min(next, Deadline(now));
  return lastFrame_;
}

}  // namespace forms
