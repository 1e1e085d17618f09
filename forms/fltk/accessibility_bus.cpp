#include "forms/fltk/accessibility_bus.h"

#include <FL/Fl.H>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace forms::fltk::a11y {

namespace {

constexpr const char* BusService = "org.freedesktop.DBus";
constexpr const char* BusPath = "/org/freedesktop/DBus";
// What may wait to be sent while the bus is slow to read: far more than a burst of a game's
// events. A bus that falls further behind is not waited for.
constexpr std::size_t LargestBacklog = 8u << 20;

// The sockets of an address list: unix:path=… or unix:abstract=… (an abstract name starts
// with a nul), in order.
std::vector<std::string> SocketPaths(std::string_view list) {
  std::vector<std::string> paths;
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
  return paths;
}

int Connect(std::string_view addresses) {
  for (const std::string& path : SocketPaths(addresses)) {
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof where.sun_path) continue;
    std::memcpy(where.sun_path, path.data(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) continue;
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() +
                                               (path[0] == '\0' ? 0 : 1));
    if (connect(fd, reinterpret_cast<sockaddr*>(&where), length) == 0) return fd;
    close(fd);
  }
  return -1;
}

// EXTERNAL authentication as this user: the line that asks for it (after the nul byte every
// connection starts with).
std::string AuthenticationRequest() {
  std::string hex;
  for (char c : std::to_string(getuid())) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
    hex += digits;
  }
  return std::string("\0AUTH EXTERNAL ", 15) + hex + "\r\n";
}

// The longest line the bus may answer the authentication with.
constexpr std::size_t LongestAuthenticationLine = 512;

}  // namespace

std::string SessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
    return address;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return {};
  const std::string path = std::string(runtime) + "/bus";
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
  return "unix:path=" + path;
}

bool BusConnection::Open(std::string_view addresses) {
  Close();
  const int fd = Connect(addresses);
  if (fd < 0) return false;
  // Nothing waits on the socket (made nonblocking), not even the authentication: FLTK's loop
  // says when it can be read or written, and a bus that does not answer costs nothing while the
  // game plays.
  fd_ = fd;
  authenticated_ = false;
  out_ = AuthenticationRequest();
  Fl::add_fd(fd_, FL_READ, Readable, this);
  Flush();
  // Held until the bus has said OK, then sent after BEGIN.
  Call(BusService, BusPath, BusService, "Hello", "", {}, [this](const dbus::Message& reply) {
    dbus::Reader r(reply.body, reply.little);
    if (reply.type == dbus::MethodReturn && reply.signature == "s") uniqueName_ = r.String();
    if (OnReady) OnReady();
  });
  return IsOpen();
}

// The bus's answer to the authentication: OK, and the messages held meanwhile go, or a refusal,
// and the connection is closed.
bool BusConnection::Authenticated() {
  const std::size_t end = in_.find("\r\n");
  if (end == std::string::npos) {
    if (in_.size() > LongestAuthenticationLine) Lost();
    return false;
  }
  if (in_.rfind("OK ", 0) != 0) {
    Lost();
    return false;
  }
  in_.erase(0, end + 2);
  authenticated_ = true;
  out_ += "BEGIN\r\n";
  out_ += held_;
  held_.clear();
  Flush();
  return fd_ >= 0;
}

void BusConnection::Close() {
  if (fd_ < 0) return;
  if (flushSoon_) Fl::remove_timeout(FlushSoon, this);
  flushSoon_ = false;
  Fl::remove_fd(fd_);
  close(fd_);
  fd_ = -1;
  watchingWrites_ = false;
  authenticated_ = false;
  in_.clear();
  out_.clear();
  held_.clear();
  pending_.clear();
  uniqueName_.clear();
}

void BusConnection::Lost() {
  Close();
  if (OnClosed) {
    const std::function<void()> closed = OnClosed;
    closed();
  }
}

void BusConnection::Send(dbus::Message m) {
  if (fd_ < 0) return;
  if (!authenticated_) {
    held_ += dbus::MessageBytes(m);
    if (held_.size() > LargestBacklog) Lost();
    return;
  }
  out_ += dbus::MessageBytes(m);
  if (out_.size() > LargestBacklog) {
    Lost();
    return;
  }
  // What is sent while the game handles one event (a move's names, states and sentence) goes
  // out together, in one write, when FLTK's loop comes round.
  if (!flushSoon_) {
    flushSoon_ = true;
    Fl::add_timeout(0.0, FlushSoon, this);
  }
}

void BusConnection::FlushSoon(void* self) {
  auto& c = *static_cast<BusConnection*>(self);
  c.flushSoon_ = false;
  c.Flush();
}

void BusConnection::Flush() {
  while (fd_ >= 0 && !out_.empty()) {
    const ssize_t n = send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      out_.erase(0, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    Lost();
    return;
  }
  if (fd_ < 0) return;
  // The rest goes when the socket can take it; the read watch stays on meanwhile.
  const bool want = !out_.empty();
  if (want != watchingWrites_) {
    Fl::remove_fd(fd_, FL_WRITE);
    if (want) Fl::add_fd(fd_, FL_WRITE, Writable, this);
    watchingWrites_ = want;
  }
}

void BusConnection::Writable(int, void* self) {
  static_cast<BusConnection*>(self)->Flush();
}

void BusConnection::Readable(int, void* self) {
  auto& c = *static_cast<BusConnection*>(self);
  char buffer[16384];
  while (c.fd_ >= 0) {
    const ssize_t n = recv(c.fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n <= 0) {
      // The bus has gone.
      c.Lost();
      return;
    }
    c.in_.append(buffer, static_cast<std::size_t>(n));
    if (!c.authenticated_ && !c.Authenticated()) continue;
    bool bad = false;
    // Each message is handled as it is taken: a handler may close the connection.
    while (c.fd_ >= 0) {
      std::optional<dbus::Message> m = dbus::TakeMessage(c.in_, bad);
      if (!m) break;
      if (m->type == dbus::MethodReturn || m->type == dbus::Error) {
        const auto it = c.pending_.find(m->replySerial);
        if (it == c.pending_.end()) continue;
        const ReplyHandler handler = std::move(it->second);
        c.pending_.erase(it);
        if (handler) handler(*m);
      } else if ((m->type == dbus::MethodCall || m->type == dbus::Signal) && c.OnMessage) {
        c.OnMessage(*m);
      }
    }
    if (bad && c.fd_ >= 0) {
      c.Lost();
      return;
    }
  }
}

dbus::Message BusConnection::Next(std::uint8_t type, std::string_view signature, std::string body) {
  dbus::Message m;
  m.type = type;
  m.serial = ++serial_;
  m.signature = signature;
  m.body = std::move(body);
  return m;
}

dbus::Message BusConnection::AnswerTo(const dbus::Message& call, std::uint8_t type,
                                      std::string_view signature, std::string body) {
  dbus::Message m = Next(type, signature, std::move(body));
  m.replySerial = call.serial;
  m.destination = call.sender;
  return m;
}

void BusConnection::Call(std::string_view destination, std::string_view path,
                         std::string_view interface, std::string_view member,
                         std::string_view signature, std::string body, ReplyHandler reply) {
  if (fd_ < 0) return;
  dbus::Message m = Next(dbus::MethodCall, signature, std::move(body));
  m.destination = destination;
  m.path = path;
  m.interface = interface;
  m.member = member;
  if (reply) {
    pending_[m.serial] = std::move(reply);
  } else {
    m.flags = dbus::NoReplyExpected;
  }
  Send(std::move(m));
}

void BusConnection::Return(const dbus::Message& call, std::string_view signature,
                           std::string body) {
  if ((call.flags & dbus::NoReplyExpected) != 0) return;
  Send(AnswerTo(call, dbus::MethodReturn, signature, std::move(body)));
}

void BusConnection::Fail(const dbus::Message& call, std::string_view name, std::string_view text) {
  if ((call.flags & dbus::NoReplyExpected) != 0) return;
  dbus::Writer w;
  w.String(text);
  dbus::Message m = AnswerTo(call, dbus::Error, "s", std::move(w.bytes));
  m.errorName = name;
  Send(std::move(m));
}

void BusConnection::Emit(std::string_view path, std::string_view interface, std::string_view member,
                         std::string_view signature, std::string body) {
  if (fd_ < 0) return;
  dbus::Message m = Next(dbus::Signal, signature, std::move(body));
  m.path = path;
  m.interface = interface;
  m.member = member;
  Send(std::move(m));
}

}  // namespace forms::fltk::a11y
