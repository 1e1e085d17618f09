#include "forms/win32/frame_wait.h"

#include "forms/frame_wait.h"

#include <algorithm>
#include <chrono>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace forms::win32 {

namespace {

// The desktop compositor's entry points, looked up when first needed: the program's import
// table names only the libraries every Windows has loaded anyway.
class Compositor {
 public:
  Compositor() {
    HMODULE library = LoadLibraryW(L"dwmapi.dll");
    if (library == nullptr) return;
    // Through a function type without arguments, which GCC lets any function pointer become.
    isEnabled_ = reinterpret_cast<IsEnabled>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "DwmIsCompositionEnabled")));
    flush_ = reinterpret_cast<FlushFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "DwmFlush")));
  }

  bool Composing() const {
    BOOL enabled = FALSE;
    return isEnabled_ != nullptr && flush_ != nullptr && SUCCEEDED(isEnabled_(&enabled)) && enabled;
  }
  // Returns when the compositor has put its next frame together.
  bool Flush() const { return SUCCEEDED(flush_()); }

 private:
  using IsEnabled = HRESULT(WINAPI*)(BOOL*);
  using FlushFunction = HRESULT(WINAPI*)();
  IsEnabled isEnabled_ = nullptr;
  FlushFunction flush_ = nullptr;
};

// The refresh rate of the monitor that shows most of the window; 0 or 1 when the system
// does not know it.
double MonitorHertz(HWND window) {
  MONITORINFOEXW monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return 0;
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  if (!EnumDisplaySettingsW(monitor.szDevice, ENUM_CURRENT_SETTINGS, &mode)) return 0;
  return mode.dmDisplayFrequency;
}

// Waits for the handle (or the time, with none) without taking any message: a wait Wine counts
// as the program being idle, when it copies what was painted to the X window. Otherwise it shows
// the paintings of a program that has not gone idle for 50 ms only, and the replay's first
// boards would never reach the screen.
void WaitWithoutMessages(HANDLE handle, DWORD milliseconds) {
  MsgWaitForMultipleObjectsEx(handle != nullptr ? 1 : 0, handle != nullptr ? &handle : nullptr,
                              milliseconds, 0, 0);
}

// Sleep counts in the system's timer ticks (15.6 ms unless a program asks for finer ones); a
// high-resolution waitable timer keeps to the frame.
void SleepUntil(FrameClock::time_point until) {
  static const HANDLE timer = [] {
    HANDLE made = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                         TIMER_ALL_ACCESS);
    return made != nullptr ? made : CreateWaitableTimerW(nullptr, TRUE, nullptr);
  }();
  const auto left = until - FrameClock::now();
  if (left <= FrameClock::duration::zero()) return;
  // Relative due times are negative, in 100-nanosecond units.
  LARGE_INTEGER due{};
  due.QuadPart = -std::max<long long>(
      1, std::chrono::duration_cast<std::chrono::nanoseconds>(left).count() / 100);
  if (timer != nullptr && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
    WaitWithoutMessages(timer, INFINITE);
    return;
  }
  WaitWithoutMessages(
      nullptr, static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
}

// What the waits need, looked up by the first repaint that waits: loading the compositor's
// library and asking for the monitor's mode take Wine a few frames.
struct FrameWaitState {
  explicit FrameWaitState(HWND window) : interval(RefreshInterval(MonitorHertz(window))) {}
  FramePacer pacer;
  const Compositor compositor;
  const FrameDuration interval;
};

FrameWaitState& State(HWND window) {
  static FrameWaitState state(window);
  return state;
}

// The compositor's frames, as the core's frame wait asks for them.
class CompositorFrames : public FrameSignal {
 public:
  explicit CompositorFrames(const Compositor& compositor) : compositor_(compositor) {}
  bool CanAsk() override { return compositor_.Composing(); }
  // The compositor cannot be told when to give up; one that misses the bound is no longer
  // asked after three such frames.
  Answer AskAndWait(FrameClock::time_point) override {
    return compositor_.Flush() ? Answer::Frame : Answer::Failed;
  }
  void SleepUntil(FrameClock::time_point until) override { win32::SleepUntil(until); }

 private:
  const Compositor& compositor_;
};

}  // namespace

void PrepareFrameWait(HWND window) {
  State(window);
}

void WaitForNextFrame(HWND window) {
  FrameWaitState& state = State(window);
  CompositorFrames frames(state.compositor);
  state.pacer.Wait(frames, state.interval);
}

}  // namespace forms::win32
