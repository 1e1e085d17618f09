#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// The few D-Bus messages the accessibility switch sends and reads, in the bus's wire format:
// method calls out, and method returns and signals in, of either byte order.
namespace forms::fltk::a11y::dbus {

inline constexpr std::uint8_t MethodCall = 1, MethodReturn = 2, Error = 3, Signal = 4;

struct Message {
  std::uint8_t type = 0;
  std::uint32_t serial = 0;
  std::uint32_t replySerial = 0;
  std::string path, interface, member, destination, signature;
  std::string body;
  bool little = true;
};

// A method call in this machine's byte order; `body` already marshalled for `signature`.
std::string MethodCallBytes(std::uint32_t serial, std::string_view destination,
                            std::string_view path, std::string_view interface,
                            std::string_view member, std::string_view signature,
                            std::string_view body);
// Strings marshalled one after the other, as a body of signature "s", "ss"...
std::string Strings(std::initializer_list<std::string_view> values);

// Takes one whole message from the front of `data`; nothing while it is not all there yet.
// `bad` is set when the front cannot be the start of a message, or one too large to be any
// the switch asks for: the connection is then not worth reading on.
std::optional<Message> TakeMessage(std::string& data, bool& bad);

// A body of signature "v" holding a boolean that is true.
bool VariantIsTrue(const Message& m);
// A PropertiesChanged (s a{sv} as) of `interface` in which one of `names` turned true.
bool PropertyTurnedOn(const Message& m, std::string_view interface,
                      std::initializer_list<std::string_view> names);

}  // namespace forms::fltk::a11y::dbus
