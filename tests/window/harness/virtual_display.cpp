/*
 * Starts a private Xvfb and learns the display number it picked. The server writes that number to
 * a pipe passed with -displayfd, and the constructor reads the pipe's other end until a whole line
 * has arrived, the server has ended, or 15 seconds pass without data. The destructor stops the
 * server; Kill ends it at once and waits for it.
 */
#include "tests/window/harness/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace wintest {
namespace {

constexpr int ReadyTimeoutMs = 15000;

// Xvfb writes its display number to the -displayfd pipe once it accepts connections.
std::string ReadDisplayNumber(int fd, ChildProcess& server) {
  // The number may arrive in pieces, so the text gathers until a newline.
  std::string text;
  pollfd ready{fd, POLLIN, 0};
  while (text.find('\n') == std::string::npos) {
    const int n = poll(&ready, 1, ReadyTimeoutMs);
    // Zero means the wait timed out and a negative result a poll error; both end the start.
    if (n <= 0) throw std::runtime_error("Xvfb did not report a display in time");
    char buffer[32];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // End of file or a read error means the server closed its end, so its exit status is collected
    // for the message.
    if (got <= 0) {
      const auto status = server.WaitForExit(std::chrono::milliseconds(1000));
      throw std::runtime_error("Xvfb ended before reporting a display" +
                               (status ? " (" + Describe(*status) + ")" : std::string()));
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text.substr(0, text.find('\n'));
}

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height, int depth, const std::filesystem::path& log,
                               const std::filesystem::path& screenDirectory) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + strerror(errno));
  const std::string screen =
      std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
  std::vector<std::string> command{
      "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"};
  if (!screenDirectory.empty()) {
    std::filesystem::create_directories(screenDirectory);
    command.insert(command.end(), {"-fbdir", screenDirectory.string()});
    // The name under which Xvfb keeps screen 0 in the -fbdir directory.
    screenFile_ = screenDirectory / "Xvfb_screen0";
  }
  try {
    // The server gets the pipe's write end as an inherited descriptor, the number the command
    // above names.
    server_ = std::make_unique<ChildProcess>(ProcessOptions{
        .command = command,
        .environment = {},
        .inheritedFd = fds[1],
        .log = log,
    });
  } catch (...) {
    // Nothing else owns the pipe when the server cannot be started, so both ends are closed before
    // rethrowing.
    close(fds[0]);
    close(fds[1]);
    throw;
  }
  // Our copy of the write end must go, or a dying server would never show as end of file.
  close(fds[1]);
  try {
    name_ = ":" + ReadDisplayNumber(fds[0], *server_);
  } catch (...) {
    close(fds[0]);
    throw;
  }
  // Closed on success too: the pipe is needed only until the number is known.
  close(fds[0]);
}

void VirtualDisplay::Kill() {
  server_->Signal(SIGKILL);
  // Gives the killed server up to five seconds to be reaped.
  server_->WaitForExit(std::chrono::milliseconds(5000));
}

VirtualDisplay::~VirtualDisplay() {
  server_->Stop();
}

}  // namespace wintest
