// The rules both back ends follow when a synchronous repaint waits for the display's next frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "forms/frame_wait.h"

namespace {

using forms::FrameClock;
using forms::FrameDuration;
using namespace std::chrono_literals;

TEST(FrameWait, RefreshIntervalComesFromAUsableRateElseSixtyHertz) {
  struct Case {
    double hertz;
    FrameDuration interval;
  };
  const Case cases[] = {
      {60, 16'667us},  {59.94, 16'683us},        {75, 13'333us},  {144, 6'944us},
      {30, 33'333us},  {24, 41'667us},           {0, 16'667us},   {1, 16'667us},
      {-60, 16'667us}, {std::nan(""), 16'667us}, {1e9, 16'667us}, {HUGE_VAL, 16'667us},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(forms::RefreshInterval(c.hertz), c.interval) << c.hertz << " Hz";
  }
}

// One answer of the display after another, as (when asked, how long it took): whether that
// answer ends the wait, and whether the display is still asked afterwards.
TEST(FrameWait, TheDisplayIsTrustedUntilItAnswersOutsideAFrameThreeTimesRunning) {
  struct Answer {
    FrameDuration took;
    bool endsWait;
    bool trustedAfter;
  };
  const Answer answers[] = {
      {16ms, true, true},  // a whole frame
      {3ms, true, true},   // a refresh that came soon after the request
      {1ms, false, true},  // too soon to be a frame: the wait goes on
      {40ms, true, true},  // too late, but it is over
      {16ms, true, true},  // a good one starts the count again
      {0ms, false, true},  {0ms, false, true},
      {0ms, false, false},  // three at once running: a signal only pretended
      {16ms, true, true},   // were it asked again, a real frame would win it back
  };
  forms::FramePacer pacer;
  FrameClock::time_point at{};
  int n = 0;
  for (const Answer& a : answers) {
    SCOPED_TRACE("answer " + std::to_string(++n));
    EXPECT_EQ(pacer.Answered(at, at + a.took, 16'667us), a.endsWait);
    EXPECT_EQ(pacer.TrustsDisplay(), a.trustedAfter);
    at += 1s;
  }
  forms::FramePacer silent;
  for (int i = 0; i < 3; ++i) silent.Unanswered();
  EXPECT_FALSE(silent.TrustsDisplay());
}

// Without a signal, frames are one interval apart from the first repaint of a run, whatever
// each painting costs, and no wait is longer than the bound.
TEST(FrameWait, FramesWithoutASignalKeepTheDisplaysPaceAndTheBound) {
  struct Case {
    const char* what;
    FrameDuration interval;
    std::vector<FrameDuration> paintedAt;  // when each repaint is done painting
    std::vector<FrameDuration> frames;     // when each one's wait ends
  };
  const Case cases[] = {
      {"a run at 60 Hz, painting taking a millisecond",
       16'667us,
       {0us, 16'667us + 1ms, 33'334us + 1ms},
       {16'667us, 33'334us, 50'001us}},
      {"a painting longer than a frame starts a new run",
       16'667us,
       {0us, 40ms, 56'667us},
       {16'667us, 56'667us, 73'334us}},
      {"after a pause the first frame is a whole interval away",
       10ms,
       {0us, 5s},
       {10ms, 5s + 10ms}},
      {"a slow display is waited for no longer than the bound",
       50ms,
       {0us, 33'333us},
       {33'333us, 66'666us}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    forms::FramePacer pacer;
    const FrameClock::time_point origin{};
    for (std::size_t i = 0; i < c.paintedAt.size(); ++i) {
      const auto now = origin + c.paintedAt[i];
      const auto frame = pacer.NextFrame(now, c.interval);
      EXPECT_EQ(frame - origin, c.frames[i]) << "repaint " << i + 1;
      EXPECT_LE(frame - now, forms::LongestFrameWait) << "repaint " << i + 1;
    }
  }
}

}  // namespace

namespace {

// A display whose answers a test writes down, on a clock that only the wait moves.
class ScriptedDisplay : public forms::FrameSignal {
 public:
  bool canAsk = true;
  Answer answer = Answer::Frame;
  FrameDuration answersAfter{};
  int asked = 0;
  std::vector<FrameDuration> sleptUntil;  // from the start of the wait
  FrameClock::time_point now{};
  FrameClock::time_point start{};

  bool CanAsk() override { return canAsk; }
  Answer AskAndWait(FrameClock::time_point deadline) override {
    ++asked;
    now = answer == Answer::NoneByDeadline ? deadline : now + answersAfter;
    return answer;
  }
  void SleepUntil(FrameClock::time_point until) override {
    sleptUntil.push_back(std::chrono::duration_cast<FrameDuration>(until - start));
    now = until;
  }
  FrameClock::time_point Now() const override { return now; }
};

// Both desktop back ends wait through FramePacer::Wait: one wait after another, each a second
// after the last, as (what the display can do and says) and (whether it was asked, when the
// wait slept until, from its start).
TEST(FrameWait, AWaitAsksTheTrustedDisplayGivesUpAtTheBoundAndElseKeepsTimeByTheClock) {
  using Answer = forms::FrameSignal::Answer;
  struct Wait {
    const char* what;
    bool canAsk;
    Answer answer;
    FrameDuration after;
    bool asked;
    std::vector<FrameDuration> sleptUntil;
  };
  const Wait waits[] = {
      {"a frame signalled", true, Answer::Frame, 16ms, true, {}},
      {"a signal too soon to be a frame: the clock's frame",
       true,
       Answer::Frame,
       1ms,
       true,
       {17'667us}},
      {"a frame again", true, Answer::Frame, 16ms, true, {}},
      {"a display that cannot be asked now", false, Answer::Frame, 16ms, false, {16'667us}},
      {"an error at once: the clock's frame", true, Answer::Failed, {}, true, {16'667us}},
      {"a late signal still ends the wait", true, Answer::Frame, 40ms, true, {}},
      {"no signal by the deadline: the bound is spent", true, Answer::NoneByDeadline, {}, true, {}},
      {"three misses running: no longer asked", true, Answer::Frame, 16ms, false, {16'667us}},
  };
  forms::FramePacer pacer;
  ScriptedDisplay display;
  for (const Wait& w : waits) {
    SCOPED_TRACE(w.what);
    display.now += 1s;
    display.start = display.now;
    display.canAsk = w.canAsk;
    display.answer = w.answer;
    display.answersAfter = w.after;
    display.asked = 0;
    display.sleptUntil.clear();
    pacer.Wait(display, 16'667us);
    EXPECT_EQ(display.asked, w.asked ? 1 : 0);
    EXPECT_EQ(display.sleptUntil, w.sleptUntil);
  }
}

}  // namespace
