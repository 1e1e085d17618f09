#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace x11 {

struct ExitStatus {
  bool exited = false;  // false: ended by a signal
  int code = 0;         // the exit code, or the signal number
  bool operator==(const ExitStatus&) const = default;
};

std::string Describe(const ExitStatus& status);

struct ProcessOptions {
  std::vector<std::string> command;
  // Set on top of this process's environment.
  std::vector<std::pair<std::string, std::string>> environment;
  // Stays open in the child under the same number (for Xvfb's -displayfd).
  std::optional<int> inheritedFd;
  // Where the child's stdout and stderr go; /dev/null when empty.
  std::filesystem::path log;
  // Keeps this process's stdout and stderr instead (the log is then unused).
  bool shareOutput = false;
};

// A program started from outside. It is killed with this process, even if a test crashes or
// ctest kills it for running too long, so no display server or game is left behind.
class ChildProcess {
 public:
  explicit ChildProcess(const ProcessOptions& options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  // The moment just before the fork.
  std::chrono::steady_clock::time_point Started() const { return started_; }
  // CPU time the process has used so far, all its threads, in nanoseconds.
  double CpuNs() const;
  // The exit status, once the program has ended within the timeout.
  std::optional<ExitStatus> WaitForExit(std::chrono::milliseconds timeout);
  bool Running();
  // SIGTERM, then SIGKILL if it does not go within the grace time.
  ExitStatus Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(2000));
  // What the kernel counted for the process (peak memory, CPU time); zero until it has ended.
  const rusage& Usage() const { return usage_; }
  // Sends `signal` to the program if it is still running.
  void Signal(int signal);

 private:
  std::optional<ExitStatus> Poll();

  pid_t pid_ = -1;
  std::chrono::steady_clock::time_point started_;
  std::optional<ExitStatus> status_;
  rusage usage_{};
};

// CPU time used so far by any process (all its threads), in nanoseconds; 0 when unreadable.
double ProcessCpuNs(pid_t pid);

// Makes this process the one that inherits every process its children leave behind (a
// subreaper), so that daemons a game starts, such as Wine's wineserver and its system
// processes, stay within reach of the tests instead of going to init.
void AdoptOrphans();

// Waits up to `patience` for the processes left behind by finished children (adopted as
// orphans, started by no ChildProcess) to end on their own, then ends the rest: SIGTERM, and
// SIGKILL if they are still there after a grace time. Returns the command lines of those it
// had to end, for the log.
std::vector<std::string> EndLeftoverProcesses(std::chrono::milliseconds patience);

}  // namespace x11
