/*
 * Starts outside programs for the tests, collects their exit and cleans up the processes they
 * leave behind. ChildProcess forks and execs with a chosen environment, output log and inherited
 * descriptor, asks the kernel to kill the child when its parent goes, and keeps its pid in a
 * shared set until Poll or Stop reaps it. That set lets AdoptedChildren tell this process's own
 * children from orphans adopted once AdoptOrphans has made it a subreaper, and
 * EndLeftoverProcesses reaps or ends those orphans. Exit status and rusage come from wait4, and
 * CPU time from the kernel's per-process clock.
 */
#include "tests/support/x11/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace x11 {

std::string Describe(const ExitStatus& status) {
  if (status.exited) return "exit code " + std::to_string(status.code);
  return "signal " + std::to_string(status.code) + " (" + strsignal(status.code) + ")";
}

namespace {

// A normal exit yields its exit code; otherwise the result holds the signal that ended the
// process.
ExitStatus FromWaitStatus(int raw) {
  return WIFEXITED(raw) ? ExitStatus{true, WEXITSTATUS(raw)} : ExitStatus{false, WTERMSIG(raw)};
}

std::vector<std::string> Environment(const ProcessOptions& options) {
  std::vector<std::string> entries;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const auto& [name, value] : options.environment) {
      // An inherited entry is dropped when it starts with an override's name and '=': an override
      // of PATH drops "PATH=/usr/bin" but keeps "PATHS=x".
      replaced = replaced || entry.rfind(name + "=", 0) == 0;
    }
    if (!replaced) entries.push_back(entry);
  }
  // Overrides go after the kept entries, in the order they were given.
  for (const auto& [name, value] : options.environment) entries.push_back(name + "=" + value);
  return entries;
}

// The processes this one started itself and waits for by their own ChildProcess; any other
// child is an adopted orphan.
std::set<pid_t>& StartedHere() {
  // A function-local static, shared by every ChildProcess in this process.
  static std::set<pid_t> pids;
  return pids;
}

// This process's children that no ChildProcess started, zombies included.
std::vector<pid_t> AdoptedChildren() {
  const pid_t self = getpid();
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    // Only the numeric entries of /proc are processes.
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (command) state ppid ...": the command may hold spaces and parentheses.
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2) continue;
    const pid_t pid = std::stoi(name);
    // A zombie still names this process as its parent, so orphans that have ended are found too
    // and can be reaped.
    if (parent == self && StartedHere().count(pid) == 0) found.push_back(pid);
  }
  return found;
}

std::string CommandLineOf(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
  // The arguments in cmdline are separated by NUL bytes; they become spaces for the log.
  std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (char& c : line) {
    if (c == '\0') c = ' ';
  }
  return std::to_string(pid) + ": " + line;
}

// Reaps the adopted children that have ended and returns those still running.
std::vector<pid_t> ReapAdopted() {
  std::vector<pid_t> running;
  for (const pid_t pid : AdoptedChildren()) {
    int raw = 0;
    // With WNOHANG a return of 0 means the child is still running; any other result drops it from
    // the list.
    if (waitpid(pid, &raw, WNOHANG) == 0) running.push_back(pid);
  }
  return running;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  // The pointers point into `strings`, which must stay alive and unchanged until exec; the
  // trailing null ends the list for execvpe.
  for (auto& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const ProcessOptions& options) {
  if (options.command.empty()) throw std::invalid_argument("no command to start");
  // The argument and environment arrays are built before the fork, since the child may only make
  // async-signal-safe calls.
  std::vector<std::string> argvStrings = options.command;
  std::vector<std::string> envStrings = Environment(options);
  std::vector<char*> argv = Pointers(argvStrings);
  std::vector<char*> envp = Pointers(envStrings);

  const std::string logName = options.log.empty() ? "/dev/null" : options.log.string();
  // O_CLOEXEC closes this descriptor at exec; only the copies dup2 makes on stdout and stderr
  // survive.
  const int logFd = options.shareOutput
                        ? -1
                        : open(logName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // With shareOutput no log is opened and -1 is expected.
  if (logFd < 0 && !options.shareOutput) {
    throw std::runtime_error("cannot open " + logName + ": " + strerror(errno));
  }
  const int inherited = options.inheritedFd.value_or(-1);
  // Taken before the fork, so the child can tell whether its parent went before the death signal
  // was set.
  const pid_t parent = getpid();

  started_ = std::chrono::steady_clock::now();
  pid_ = fork();
  if (pid_ == 0) {
    // Only async-signal-safe calls from here to exec.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that has already gone would never trigger the death signal, so the child gives up
    // with 126.
    if (getppid() != parent) _exit(126);
    if (logFd >= 0) {
      dup2(logFd, STDOUT_FILENO);
      dup2(logFd, STDERR_FILENO);
    }
    const int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) dup2(devNull, STDIN_FILENO);
    // Clearing close-on-exec keeps that descriptor open across exec under the same number.
    if (inherited >= 0) fcntl(inherited, F_SETFD, 0);
    execvpe(argv[0], argv.data(), envp.data());
    // Reached only when exec fails.
    _exit(127);
  }
  // The parent's copy is closed whether or not the fork succeeded.
  if (logFd >= 0) close(logFd);
  if (pid_ < 0) throw std::runtime_error(std::string("fork failed: ") + strerror(errno));
  // Registered so that AdoptedChildren never counts this child as an orphan.
  StartedHere().insert(pid_);
}

ChildProcess::~ChildProcess() {
  // A child whose end has not been collected yet is stopped, so it is not left running.
  if (!status_) Stop();
}

std::optional<ExitStatus> ChildProcess::Poll() {
  // Once collected, the status is cached and the process is never waited for again.
  if (status_) return status_;
  int raw = 0;
  // wait4 also fills usage_, which is why Usage stays zero until the child has ended.
  const pid_t done = wait4(pid_, &raw, WNOHANG, &usage_);
  if (done == pid_) {
    status_ = FromWaitStatus(raw);
    StartedHere().erase(pid_);
  }
  return status_;
}

bool ChildProcess::Running() {
  return !Poll().has_value();
}

std::optional<ExitStatus> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Polls every 5 ms until the child ends or the deadline passes.
  while (!Poll() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A last poll counts a child that ended right at the deadline.
  return Poll();
}

ExitStatus ChildProcess::Stop(std::chrono::milliseconds grace) {
  // Never a signal to pid -1 or 0 (every process, or our own group).
  if (pid_ <= 0) return ExitStatus{false, 0};
  if (!Poll()) {
    kill(pid_, SIGTERM);
    if (!WaitForExit(grace)) {
      kill(pid_, SIGKILL);
      int raw = 0;
      // After SIGKILL a blocking wait is used, since the child cannot outlive it.
      wait4(pid_, &raw, 0, &usage_);
      status_ = FromWaitStatus(raw);
      StartedHere().erase(pid_);
    }
  }
  // status_ holds a value here on every path: set by Poll, by WaitForExit or by the wait just
  // above.
  return *status_;
}

double ChildProcess::CpuNs() const {
  return ProcessCpuNs(pid_);
}

double ProcessCpuNs(pid_t pid) {
  // The kernel's CPU clock of the whole process, in nanoseconds: the tick-based utime of
  // /proc/PID/stat is too coarse for a start-up of a few tens of milliseconds, and the
  // per-thread counts of /proc/PID/task/*/schedstat lose every thread that has already ended.
  clockid_t clock{};
  timespec t{};
  // Fails for a pid with no process, such as one already reaped, and then gives 0.
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

void ChildProcess::Signal(int signal) {
  // Never a signal to pid -1 or 0 (every process, or our own group).
  if (pid_ > 0 && !Poll()) kill(pid_, signal);
}

void AdoptOrphans() {
  // After this, processes orphaned by any descendant are reparented here, so AdoptedChildren can
  // find them.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
}

std::vector<std::string> EndLeftoverProcesses(std::chrono::milliseconds patience) {
  using Clock = std::chrono::steady_clock;
  // Reaps adopted children every 10 ms until none is running or the deadline passes, and returns
  // those still running.
  const auto waitUntil = [](Clock::time_point deadline) {
    std::vector<pid_t> running = ReapAdopted();
    while (!running.empty() && Clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      running = ReapAdopted();
    }
    return running;
  };
  std::vector<pid_t> running = waitUntil(Clock::now() + patience);
  std::vector<std::string> ended;
  if (running.empty()) return ended;
  for (const pid_t pid : running) {
    // The command line is read before the signal, while the process still exists.
    ended.push_back(CommandLineOf(pid));
    kill(pid, SIGTERM);
  }
  running = waitUntil(Clock::now() + std::chrono::milliseconds(2000));
  for (const pid_t pid : running) kill(pid, SIGKILL);
  // A final wait reaps the killed processes; the names returned are those that had to be
  // signalled.
  waitUntil(Clock::now() + std::chrono::milliseconds(2000));
  return ended;
}

}  // namespace x11
