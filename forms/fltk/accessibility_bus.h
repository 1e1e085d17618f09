#pragma once

#include "forms/fltk/accessibility_dbus.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace forms::fltk::a11y {

// One connection to a D-Bus bus, served from FLTK's loop: the socket is watched with
// Fl::add_fd and never waited on once open, what is sent goes out once per turn of the loop and
// is queued while the bus is slow to read it, and a bus that goes away or falls too far behind
// closes the connection.
class BusConnection {
 public:
  BusConnection() = default;
  ~BusConnection() { Close(); }
  BusConnection(const BusConnection&) = delete;
  BusConnection& operator=(const BusConnection&) = delete;

  // Connects to the first address of the list (unix:path=… or unix:abstract=…) that takes the
  // connection; false when none does. The authentication and Hello follow from FLTK's loop:
  // calls made meanwhile are held until the bus has taken the connection.
  bool Open(std::string_view addresses);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // The connection's own name on the bus, once Hello has been answered; empty before.
  const std::string& UniqueName() const { return uniqueName_; }

  using ReplyHandler = std::function<void(const dbus::Message&)>;
  // A method call; `reply` gets its answer (a return or an error), if any comes.
  void Call(std::string_view destination, std::string_view path, std::string_view interface,
            std::string_view member, std::string_view signature, std::string body,
            ReplyHandler reply = nullptr);
  void Return(const dbus::Message& call, std::string_view signature, std::string body);
  void Fail(const dbus::Message& call, std::string_view name, std::string_view text);
  void Emit(std::string_view path, std::string_view interface, std::string_view member,
            std::string_view signature, std::string body);

  // Hello has been answered (UniqueName is set, or stayed empty if the bus refused).
  std::function<void()> OnReady;
  // Method calls and signals that are not answers.
  std::function<void(const dbus::Message&)> OnMessage;
  // The bus has gone, or stopped reading; the connection is closed.
  std::function<void()> OnClosed;

 private:
  // A message of `type` with the connection's next serial.
  dbus::Message Next(std::uint8_t type, std::string_view signature, std::string body);
  // A return or an error for `call`, addressed to its sender.
  dbus::Message AnswerTo(const dbus::Message& call, std::uint8_t type, std::string_view signature,
                         std::string body);
  void Send(dbus::Message m);
  void Flush();
  void Lost();
  bool Authenticated();
  static void Readable(int fd, void* self);
  static void Writable(int fd, void* self);
  static void FlushSoon(void* self);

  int fd_ = -1;
  std::uint32_t serial_ = 0;
  bool authenticated_ = false;
  std::string in_, out_, held_;
  bool watchingWrites_ = false;
  bool flushSoon_ = false;
  std::map<std::uint32_t, ReplyHandler> pending_;
  std::string uniqueName_;
};

// The session bus's addresses: DBUS_SESSION_BUS_ADDRESS, else the user's runtime folder's bus
// if there is one; empty when there is no session bus.
std::string SessionBusAddress();

}  // namespace forms::fltk::a11y
