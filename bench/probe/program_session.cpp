// Before any X header.
#include "bench/board_layout.h"

#include "bench/probe/program_session.h"

#include <stdexcept>
#include <thread>

namespace probe {

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

ProgramSession::ProgramSession(XScreen& screen, const Program& program,
                               std::chrono::milliseconds timeout)
    : screen_(screen) {
  // Every program run here must map a window with this caption from the shared layout, or the
  // constructor throws.
  const std::string& title = layout::main_window::Window.caption;
  screen_.ForgetMappedWindows();
  x11::ProcessOptions options;
  options.command = program.argv;
  options.shareOutput = true;
  process_ = std::make_unique<ChildProcess>(options);
  // One deadline, counted from the process start, covers both the wait for the window and the wait
  // for the board, so time spent mapping is taken from what is left for painting.
  const auto deadline = process_->Started() + timeout;
  const std::optional<WindowId> window = screen_.WaitForMappedWindow(title, deadline);
  if (!window) throw std::runtime_error(program.name + ": no window \"" + title + "\" mapped");
  // The map time and the first-paint time are both measured from Started(), so they share one
  // origin.
  mapMs_ = MsSince(process_->Started());
  window_ = *window;
  // Tracking starts before the first look, so no drawing between the two goes unseen.
  screen_.TrackDamage(window_);
  // The board view is given the window's geometry, which it uses to turn client coordinates into
  // screen coordinates for MoveTo.
  board_ = std::make_unique<BoardView>(screen_, screen_.Geometry(window_));
  // If the deadline has already passed, left is zero or negative, and WaitUntil still checks the
  // board once before giving up.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (!WaitUntil([this] { return board_->StartShows(); }, left)) {
    throw std::runtime_error(program.name + ": the start position never showed");
  }
  firstPaintMs_ = MsSince(process_->Started());
  // CpuNs is in nanoseconds, so dividing by 1e6 gives milliseconds.
  cpuAtFirstPaintMs_ = process_->CpuNs() / 1e6;
}

bool ProgramSession::WaitUntil(const std::function<bool()>& shows,
                               std::chrono::milliseconds timeout,
                               std::chrono::microseconds minInterval) {
  const auto deadline = Clock::now() + timeout;
  // A slow poll as well as the damage reports: a drawing reported just before a failed check
  // would otherwise be waited for in vain.
  constexpr auto Poll = std::chrono::milliseconds(5);
  for (;;) {
    const auto checked = Clock::now();
    // The check runs before the deadline test, so a check made after the deadline has passed can
    // still succeed.
    if (shows()) return true;
    if (checked > deadline) return false;
    // Blocks until damage arrives or 5 ms pass, but never past the deadline.
    screen_.WaitForDamage(std::min(deadline, checked + Poll));
    // Pads the loop out to minInterval measured from the start of the check; e.g. with 1000 µs and
    // damage arriving after 200 µs, it sleeps until 1 ms after the check.
    if (const auto next = checked + minInterval; Clock::now() < next) {
      std::this_thread::sleep_until(next);
    }
  }
}

void ProgramSession::MoveTo(int clientX, int clientY) {
  screen_.SendMotion({board_->ScreenX(clientX), board_->ScreenY(clientY)});
}

void ProgramSession::Press() {
  screen_.SendButton(1, true);
}

void ProgramSession::Release() {
  screen_.SendButton(1, false);
}

void ProgramSession::Click(int clientX, int clientY) {
  MoveTo(clientX, clientY);
  Press();
  Release();
}

void ProgramSession::Click(const forms::Rect& bounds) {
  // Clicks the centre, using integer division; e.g. left 10 and width 5 give x = 12.
  Click(bounds.left + bounds.width / 2, bounds.top + bounds.height / 2);
}

std::optional<ExitReport> ProgramSession::Close(std::chrono::milliseconds timeout) {
  screen_.StopTracking();
  screen_.RequestClose(window_);
  const std::optional<x11::ExitStatus> status = process_->WaitForExit(timeout);
  // Killed, its figures would describe no normal exit.
  if (!status) {
    // Stops the process with no grace period, since it has already had the whole timeout to exit.
    process_->Stop(std::chrono::milliseconds(0));
    return std::nullopt;
  }
  return ExitReport{*status, process_->Usage()};
}

}  // namespace probe
