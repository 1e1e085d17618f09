#include "forms/fltk/accessibility_switch.h"

#include "forms/fltk/accessibility_dbus.h"

#include <FL/Fl.H>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The session bus is asked through its socket with the few messages this needs
// (accessibility_dbus.h): libdbus would bring libsystemd and its compression and crypto
// libraries into every game started on a desktop, for a yes or a no.
namespace forms::fltk::a11y {

namespace {

constexpr const char* StatusService = "org.a11y.Bus";
constexpr const char* StatusPath = "/org/a11y/bus";
constexpr const char* StatusInterface = "org.a11y.Status";
constexpr const char* PropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* BusService = "org.freedesktop.DBus";
constexpr const char* BusPath = "/org/freedesktop/DBus";

int socketFd = -1;
std::uint32_t nextSerial = 1;
std::vector<std::uint32_t> pendingGets;
std::string received;
std::function<void()> onEnabled;

// A method call on the connection; its serial, or 0 when it could not be sent.
std::uint32_t Call(const char* destination, const char* path, const char* interface,
                   const char* member, std::string_view signature, const std::string& body) {
  const std::uint32_t serial = nextSerial++;
  const std::string message =
      dbus::MethodCallBytes(serial, destination, path, interface, member, signature, body);
  std::string_view rest = message;
  while (!rest.empty()) {
    const ssize_t n = send(socketFd, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  return serial;
}

// ---- The connection ----------------------------------------------------------------------

void Stop() {
  if (socketFd >= 0) {
    Fl::remove_fd(socketFd);
    close(socketFd);
  }
  socketFd = -1;
  received.clear();
  pendingGets.clear();
}

void Enable() {
  Stop();
  std::function<void()> run = std::move(onEnabled);
  onEnabled = nullptr;
  if (run) run();
}

void Readable(int, void*) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = recv(socketFd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      received.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // The bus has gone: nobody is left to ask.
    Stop();
    return;
  }
  bool enable = false, bad = false;
  while (std::optional<dbus::Message> m = dbus::TakeMessage(received, bad)) {
    if (m->type == dbus::MethodReturn) {
      const bool asked =
          std::find(pendingGets.begin(), pendingGets.end(), m->replySerial) != pendingGets.end();
      enable = enable || (asked && dbus::VariantIsTrue(*m));
    } else if (m->type == dbus::Signal && m->path == StatusPath &&
               m->interface == PropertiesInterface && m->member == "PropertiesChanged") {
      enable = enable ||
               dbus::PropertyTurnedOn(*m, StatusInterface, {"IsEnabled", "ScreenReaderEnabled"});
    }
  }
  if (enable) {
    Enable();
  } else if (bad) {
    Stop();
  }
}

// The session bus's socket from its address: unix:path=… or unix:abstract=…, the first of a
// list that connects; else the user's runtime folder's bus.
int ConnectSessionBus() {
  std::vector<std::string> paths;  // an abstract name starts with a nul
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
    std::string_view list = address;
    while (!list.empty()) {
      const std::size_t end = std::min(list.find(';'), list.size());
      std::string_view entry = list.substr(0, end);
      list.remove_prefix(std::min(end + 1, list.size()));
      if (entry.rfind("unix:", 0) != 0) continue;
      entry.remove_prefix(5);
      while (!entry.empty()) {
        const std::size_t comma = std::min(entry.find(','), entry.size());
        const std::string_view pair = entry.substr(0, comma);
        entry.remove_prefix(std::min(comma + 1, entry.size()));
        if (pair.rfind("path=", 0) == 0) paths.emplace_back(pair.substr(5));
        if (pair.rfind("abstract=", 0) == 0) paths.push_back('\0' + std::string(pair.substr(9)));
      }
    }
  } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    paths.push_back(std::string(runtime) + "/bus");
  }
  for (const std::string& path : paths) {
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof where.sun_path) continue;
    std::memcpy(where.sun_path, path.data(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) continue;
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                               (path[0] == '\0' ? 0 : 1));
    if (connect(fd, reinterpret_cast<sockaddr*>(&where), length) == 0) return fd;
    close(fd);
  }
  return -1;
}

bool SendAll(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = send(socketFd, text.data(), text.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The bus's line after our authentication: OK and its id, or a refusal.
bool Authenticated() {
  char hexUid[32];
  std::string uid = std::to_string(getuid());
  std::string hex;
  for (char c : uid) {
    std::snprintf(hexUid, sizeof hexUid, "%02x", static_cast<unsigned char>(c));
    hex += hexUid;
  }
  if (!SendAll(std::string("\0AUTH EXTERNAL ", 15) + hex + "\r\n")) return false;
  std::string line;
  char c = 0;
  while (line.size() < 256) {
    const ssize_t n = recv(socketFd, &c, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    line.push_back(c);
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) break;
  }
  return line.rfind("OK ", 0) == 0 && SendAll("BEGIN\r\n");
}

void Start(void*) {
  socketFd = ConnectSessionBus();
  if (socketFd < 0) return;
  // A bus that does not answer its authentication within a second is not waited for longer.
  timeval limit{1, 0};
  setsockopt(socketFd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(socketFd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  if (!Authenticated()) {
    Stop();
    return;
  }
  // Sent without waiting for the answers: they are read as they come, like any event.
  Call(BusService, BusPath, BusService, "Hello", "", "");
  Call(BusService, BusPath, BusService, "AddMatch", "s",
       dbus::Strings({"type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
                      "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'"}));
  for (const char* property : {"IsEnabled", "ScreenReaderEnabled"}) {
    const std::uint32_t serial = Call(StatusService, StatusPath, PropertiesInterface, "Get", "ss",
                                      dbus::Strings({StatusInterface, property}));
    if (serial == 0) {
      Stop();
      return;
    }
    pendingGets.push_back(serial);
  }
  Fl::add_fd(socketFd, FL_READ, Readable, nullptr);
}

}  // namespace

void WatchAccessibilityStatus(std::function<void()> enable) {
  const char* off = std::getenv("NO_AT_BRIDGE");
  if (off != nullptr && std::string(off) == "1") return;
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (address == nullptr || *address == '\0') {
    // No address given: only a bus at the usual place in the user's runtime folder.
    struct stat info {};
    if (runtime == nullptr || *runtime == '\0' ||
        stat((std::string(runtime) + "/bus").c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) {
      return;
    }
  }
  onEnabled = std::move(enable);
  // After the window is on the screen: connecting waits for the bus, and a player's first look
  // at the game must not.
  Fl::add_timeout(0.0, Start);
}

}  // namespace forms::fltk::a11y
