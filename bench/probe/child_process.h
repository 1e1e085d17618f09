#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A program the probe starts and ends, with what the kernel knows about its cost.
namespace probe {

using Clock = std::chrono::steady_clock;

struct ExitReport {
  int status = 0;
  rusage usage{};
};

class ChildProcess {
 public:
  // Starts `argv` now; Started() is the moment just before the fork.
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }
  Clock::time_point Started() const { return started_; }
  // CPU time the process has used so far, all its threads, in nanoseconds.
  double CpuNs() const;
  // Waits for the process to end by itself; kills it after `timeout`. Empty when it had to be
  // killed, as its figures then describe no normal exit.
  std::optional<ExitReport> WaitForExit(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  Clock::time_point started_;
};

// CPU time used so far by any process (all its threads), in nanoseconds; 0 when unreadable.
double ProcessCpuNs(pid_t pid);

}  // namespace probe
