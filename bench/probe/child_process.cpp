#include "bench/probe/child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <thread>

namespace probe {

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  started_ = Clock::now();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    execvp(args[0], args.data());
    std::perror(args[0]);
    _exit(127);
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

double ChildProcess::CpuNs() const {
  return ProcessCpuNs(pid_);
}

std::optional<ExitReport> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  ExitReport report;
  for (;;) {
    const pid_t done = wait4(pid_, &report.status, WNOHANG, &report.usage);
    if (done == pid_) {
      pid_ = -1;
      return report;
    }
    if (Clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  return std::nullopt;
}

double ProcessCpuNs(pid_t pid) {
  // The kernel's CPU clock of the whole process, in nanoseconds: the tick-based utime of
  // /proc/PID/stat is too coarse for a start-up of a few tens of milliseconds, and the
  // per-thread counts of /proc/PID/task/*/schedstat lose every thread that has already ended.
  clockid_t clock{};
  timespec t{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

}  // namespace probe
