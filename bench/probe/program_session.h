#pragma once

#include "bench/probe/board_view.h"
#include "tests/support/x11/child_process.h"
#include "tests/support/x11/x_screen.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One run of a program under watch: started, seen to paint its first complete board, driven
// with real input, and closed the way a player closes it.
namespace probe {

using x11::ChildProcess;
using x11::ProcessCpuNs;
using x11::WindowId;

// How a program ended, and what the kernel counted for it.
struct ExitReport {
  x11::ExitStatus status;
  rusage usage{};
};

struct Program {
  std::string name;
  std::vector<std::string> argv;
  // The game has commands to click; the reference has only its board.
  bool isGame = false;
};

class ProgramSession {
 public:
  // Starts the program and returns once its start position is on the screen; throws when it
  // does not come within `timeout`.
  ProgramSession(XScreen& screen, const Program& program, std::chrono::milliseconds timeout);

  // From just before the fork to the first check that saw the whole board.
  double FirstPaintMs() const { return firstPaintMs_; }
  double MapMs() const { return mapMs_; }
  // The program's CPU time when the board was seen.
  double CpuAtFirstPaintMs() const { return cpuAtFirstPaintMs_; }

  XScreen& Screen() { return screen_; }
  BoardView& Board() { return *board_; }
  ChildProcess& Process() { return *process_; }
  WindowId MainWindow() const { return window_; }

  // Checks `shows` now and after every drawing on the window (at most once per
  // `minInterval`), until it holds or `timeout` passes.
  bool WaitUntil(const std::function<bool()>& shows, std::chrono::milliseconds timeout,
                 std::chrono::microseconds minInterval = std::chrono::microseconds(0));

  void MoveTo(int clientX, int clientY);
  void Press();
  void Release();
  void Click(int clientX, int clientY);
  void Click(const forms::Rect& bounds);

  // Closes the main window and waits for the program to end; empty if it had to be killed.
  std::optional<ExitReport> Close(std::chrono::milliseconds timeout);

 private:
  XScreen& screen_;
  std::unique_ptr<ChildProcess> process_;
  std::unique_ptr<BoardView> board_;
  WindowId window_ = 0;
  double firstPaintMs_ = 0, mapMs_ = 0, cpuAtFirstPaintMs_ = 0;
};

double MsSince(Clock::time_point start);

}  // namespace probe
