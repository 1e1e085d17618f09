#include "forms/fltk/accessibility_switch.h"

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

// The session bus is asked through its socket with the few messages this needs, written and
// read here: libdbus would bring libsystemd and its compression and crypto libraries into every
// game started on a desktop, some megabytes for a yes or a no.
namespace forms::fltk::a11y {

namespace {

constexpr const char* StatusService = "org.a11y.Bus";
constexpr const char* StatusPath = "/org/a11y/bus";
constexpr const char* StatusInterface = "org.a11y.Status";
constexpr const char* PropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* BusService = "org.freedesktop.DBus";
constexpr const char* BusPath = "/org/freedesktop/DBus";

// D-Bus message types and header fields.
constexpr std::uint8_t MethodCall = 1, MethodReturn = 2, Signal = 4;
constexpr std::uint8_t FieldPath = 1, FieldInterface = 2, FieldMember = 3, FieldDestination = 6,
                       FieldReplySerial = 5, FieldSignature = 8;
constexpr std::uint8_t ProtocolVersion = 1;
// A message larger than this is not one of the few this asks for: the connection is dropped.
constexpr std::size_t LargestMessage = 1 << 20;

int socketFd = -1;
std::uint32_t nextSerial = 1;
std::vector<std::uint32_t> pendingGets;
std::string received;
std::function<void()> onEnabled;

// ---- Writing -----------------------------------------------------------------------------

class Writer {
 public:
  std::string bytes;
  void Align(std::size_t n) {
    while (bytes.size() % n != 0) bytes.push_back('\0');
  }
  void Byte(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
  void U32(std::uint32_t v) {
    Align(4);
    bytes.append(reinterpret_cast<const char*>(&v), 4);
  }
  void String(std::string_view s) {
    U32(static_cast<std::uint32_t>(s.size()));
    bytes.append(s);
    bytes.push_back('\0');
  }
  void Signature(std::string_view s) {
    Byte(static_cast<std::uint8_t>(s.size()));
    bytes.append(s);
    bytes.push_back('\0');
  }
  void Field(std::uint8_t code, char type, std::string_view value) {
    Align(8);
    Byte(code);
    Signature(std::string_view(&type, 1));
    if (type == 'g') {
      Signature(value);
    } else {
      String(value);
    }
  }
};

// A method call in this machine's byte order; `body` already marshalled for `signature`.
std::uint32_t Call(const char* destination, const char* path, const char* interface,
                   const char* member, std::string_view signature, const std::string& body) {
  const std::uint32_t serial = nextSerial++;
  Writer fields;
  fields.Field(FieldPath, 'o', path);
  fields.Field(FieldInterface, 's', interface);
  fields.Field(FieldMember, 's', member);
  fields.Field(FieldDestination, 's', destination);
  if (!signature.empty()) fields.Field(FieldSignature, 'g', signature);
  Writer message;
  message.Byte(std::endian::native == std::endian::little ? 'l' : 'B');
  message.Byte(MethodCall);
  message.Byte(0);
  message.Byte(ProtocolVersion);
  message.U32(static_cast<std::uint32_t>(body.size()));
  message.U32(serial);
  message.U32(static_cast<std::uint32_t>(fields.bytes.size()));
  message.bytes += fields.bytes;
  message.Align(8);
  message.bytes += body;
  std::size_t sent = 0;
  while (sent < message.bytes.size()) {
    const ssize_t n =
        send(socketFd, message.bytes.data() + sent, message.bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    sent += static_cast<std::size_t>(n);
  }
  return serial;
}

std::string Strings(std::initializer_list<std::string_view> values) {
  Writer w;
  for (std::string_view v : values) w.String(v);
  return w.bytes;
}

// ---- Reading -----------------------------------------------------------------------------

class Reader {
 public:
  Reader(std::string_view data, bool little, std::size_t base)
      : data_(data), little_(little), base_(base) {}
  bool Ok() const { return ok_; }
  std::size_t At() const { return at_; }
  void Align(std::size_t n) {
    const std::size_t absolute = base_ + at_;
    const std::size_t padded = (absolute + n - 1) / n * n;
    Skip(padded - absolute);
  }
  void Skip(std::size_t n) {
    if (at_ + n > data_.size()) {
      ok_ = false;
      at_ = data_.size();
      return;
    }
    at_ += n;
  }
  std::uint8_t Byte() {
    if (at_ >= data_.size()) {
      ok_ = false;
      return 0;
    }
    return static_cast<std::uint8_t>(data_[at_++]);
  }
  std::uint32_t U32() {
    Align(4);
    if (at_ + 4 > data_.size()) {
      ok_ = false;
      return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const auto b = static_cast<std::uint8_t>(data_[at_ + static_cast<std::size_t>(i)]);
      v |= static_cast<std::uint32_t>(b) << (little_ ? 8 * i : 8 * (3 - i));
    }
    at_ += 4;
    return v;
  }
  std::string_view String() {
    const std::uint32_t n = U32();
    return Take(n);
  }
  std::string_view Signature() { return Take(Byte()); }

 private:
  std::string_view Take(std::size_t n) {
    if (!ok_ || at_ + n + 1 > data_.size()) {
      ok_ = false;
      return {};
    }
    std::string_view s = data_.substr(at_, n);
    at_ += n + 1;  // and its terminating nul
    return s;
  }
  std::string_view data_;
  bool little_;
  std::size_t base_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

struct Message {
  std::uint8_t type = 0;
  std::uint32_t replySerial = 0;
  std::string path, interface, member, signature;
  std::string body;
  bool little = true;
};

// A variant holding a boolean that is true; false for anything else.
bool TrueVariant(Reader& r) {
  if (r.Signature() != "b") return false;
  return r.U32() != 0;
}

// PropertiesChanged (s a{sv} as) of the status: either switch turned on.
bool ChangeSaysEnabled(const Message& m) {
  if (m.signature.rfind("sa{sv}", 0) != 0) return false;
  Reader r(m.body, m.little, 0);
  if (r.String() != StatusInterface) return false;
  const std::uint32_t length = r.U32();
  r.Align(8);
  const std::size_t end = r.At() + length;
  while (r.Ok() && r.At() < end) {
    r.Align(8);
    const std::string_view key = r.String();
    const bool known = key == "IsEnabled" || key == "ScreenReaderEnabled";
    // Only booleans are read; anything else ends the reading.
    const std::size_t before = r.At();
    const bool on = TrueVariant(r);
    if (!r.Ok() || (r.At() == before)) return false;
    if (known && on) return true;
  }
  return false;
}

// One whole message from the front of `data`, or nothing yet; `bad` when it cannot be one.
std::optional<Message> Parse(std::string& data, bool& bad) {
  constexpr std::size_t Fixed = 16;
  if (data.size() < Fixed) return std::nullopt;
  Message m;
  m.little = data[0] == 'l';
  if (data[0] != 'l' && data[0] != 'B') {
    bad = true;
    return std::nullopt;
  }
  Reader head(data, m.little, 0);
  head.Skip(4);
  const std::uint32_t bodyLength = head.U32();
  head.U32();  // serial
  const std::uint32_t fieldsLength = head.U32();
  const std::size_t headerEnd = (Fixed + fieldsLength + 7) / 8 * 8;
  const std::size_t total = headerEnd + bodyLength;
  if (total > LargestMessage) {
    bad = true;
    return std::nullopt;
  }
  if (data.size() < total) return std::nullopt;
  m.type = static_cast<std::uint8_t>(data[1]);
  Reader fields(std::string_view(data).substr(0, Fixed + fieldsLength), m.little, 0);
  fields.Skip(Fixed);
  while (fields.Ok() && fields.At() < Fixed + fieldsLength) {
    fields.Align(8);
    const std::uint8_t code = fields.Byte();
    const std::string_view type = fields.Signature();
    if (type == "u") {
      const std::uint32_t v = fields.U32();
      if (code == FieldReplySerial) m.replySerial = v;
    } else if (type == "s" || type == "o") {
      const std::string_view v = fields.String();
      if (code == FieldPath) m.path = v;
      if (code == FieldInterface) m.interface = v;
      if (code == FieldMember) m.member = v;
    } else if (type == "g") {
      const std::string_view v = fields.Signature();
      if (code == FieldSignature) m.signature = v;
    } else {
      break;  // a field this does not need, of a kind it does not read: the rest is skipped
    }
  }
  m.body = data.substr(headerEnd, bodyLength);
  data.erase(0, total);
  return m;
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
  while (std::optional<Message> m = Parse(received, bad)) {
    if (m->type == MethodReturn) {
      const auto it = std::find(pendingGets.begin(), pendingGets.end(), m->replySerial);
      if (it != pendingGets.end() && m->signature == "v") {
        Reader r(m->body, m->little, 0);
        enable = enable || TrueVariant(r);
      }
    } else if (m->type == Signal && m->path == StatusPath && m->interface == PropertiesInterface &&
               m->member == "PropertiesChanged") {
      enable = enable || ChangeSaysEnabled(*m);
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
       Strings({"type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
                "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'"}));
  for (const char* property : {"IsEnabled", "ScreenReaderEnabled"}) {
    const std::uint32_t serial = Call(StatusService, StatusPath, PropertiesInterface, "Get", "ss",
                                      Strings({StatusInterface, property}));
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
