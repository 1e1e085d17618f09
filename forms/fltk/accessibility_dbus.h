#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// D-Bus's wire format, as the accessibility layer speaks it on its own sockets: values
// marshalled and read in either byte order with their alignment, and whole messages.
namespace forms::fltk::a11y::dbus {

inline constexpr std::uint8_t MethodCall = 1, MethodReturn = 2, Error = 3, Signal = 4;
// A call whose sender wants no answer.
inline constexpr std::uint8_t NoReplyExpected = 1;
inline constexpr bool NativeLittle = std::endian::native == std::endian::little;

struct Message {
  std::uint8_t type = 0;
  std::uint8_t flags = 0;
  std::uint32_t serial = 0;
  std::uint32_t replySerial = 0;
  std::string path, interface, member, errorName, destination, sender, signature;
  // Marshalled for `signature` in the message's byte order, starting 8-aligned.
  std::string body;
  bool little = NativeLittle;
};

// Values appended in the wire format. Offsets count from the start of `bytes`, which must sit
// 8-aligned in its message (a body does).
class Writer {
 public:
  explicit Writer(bool little = NativeLittle) : little_(little) {}
  bool Little() const { return little_; }
  std::string bytes;

  void Align(std::size_t n);
  void Byte(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
  void Boolean(bool v) { Uint32(v ? 1 : 0); }
  void Int16(std::int16_t v) { Fixed(static_cast<std::uint16_t>(v), 2); }
  void Uint16(std::uint16_t v) { Fixed(v, 2); }
  void Int32(std::int32_t v) { Fixed(static_cast<std::uint32_t>(v), 4); }
  void Uint32(std::uint32_t v) { Fixed(v, 4); }
  void Int64(std::int64_t v) { Fixed(static_cast<std::uint64_t>(v), 8); }
  void Uint64(std::uint64_t v) { Fixed(v, 8); }
  void Double(double v) { Fixed(std::bit_cast<std::uint64_t>(v), 8); }
  void String(std::string_view s);
  void ObjectPath(std::string_view s) { String(s); }
  void Signature(std::string_view s);
  // An array of elements whose signature starts with `element`: Begin gives a mark for End,
  // which writes the length once the elements are in.
  struct ArrayMark {
    std::size_t length, start;
  };
  ArrayMark BeginArray(char element);
  void EndArray(ArrayMark mark);
  // Structs and dict entries start 8-aligned.
  void BeginStruct() { Align(8); }
  // A variant: its signature, then its one value written after.
  void Variant(std::string_view signature) { Signature(signature); }

 private:
  void Fixed(std::uint64_t v, std::size_t size);
  bool little_;
};

// Values read back, never past the end: a read that cannot be done leaves the reader not Ok
// and gives zeros and empty strings from then on.
class Reader {
 public:
  Reader(std::string_view data, bool little, std::size_t base = 0)
      : data_(data), little_(little), base_(base) {}
  bool Ok() const { return ok_; }
  std::size_t At() const { return at_; }
  bool AtEnd() const { return at_ >= data_.size(); }

  void Align(std::size_t n);
  std::uint8_t Byte();
  bool Boolean();
  std::int16_t Int16() { return static_cast<std::int16_t>(Fixed(2)); }
  std::uint16_t Uint16() { return static_cast<std::uint16_t>(Fixed(2)); }
  std::int32_t Int32() { return static_cast<std::int32_t>(Fixed(4)); }
  std::uint32_t Uint32() { return static_cast<std::uint32_t>(Fixed(4)); }
  std::int64_t Int64() { return static_cast<std::int64_t>(Fixed(8)); }
  std::uint64_t Uint64() { return Fixed(8); }
  double Double() { return std::bit_cast<double>(Fixed(8)); }
  std::string_view String();
  std::string_view ObjectPath();
  std::string_view Signature();
  // An array of `element`s: the offset where it ends; read elements while More(end).
  std::size_t BeginArray(char element);
  bool More(std::size_t end) const { return ok_ && at_ < end; }
  void BeginStruct() { Align(8); }
  // A variant's signature, which must be one complete type; its value follows.
  std::string_view Variant();

  // Reads one complete type from the front of `signature` (which it consumes); with `text`,
  // appends it in a readable form: 1, "text", [1, 2], (1, "a"), {"k": 1}, <"v">.
  bool Value(std::string_view& signature, std::string* text = nullptr, int depth = 0);
  // Reads values for the whole signature; false when they are not all there or not right.
  bool Values(std::string_view signature, std::string* text = nullptr);

  void Fail() {
    ok_ = false;
    at_ = data_.size();
  }

 private:
  std::uint64_t Fixed(std::size_t size);
  std::string_view Take(std::size_t n);
  std::string_view data_;
  bool little_;
  std::size_t base_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

// A signature of complete types within D-Bus's limits (length, nesting, dict entries in arrays
// with a basic key, no empty structs).
bool ValidSignature(std::string_view signature);
// How a value of the type starting `signature` is aligned.
std::size_t AlignmentOf(char type);

// A whole message in `m.little`'s byte order; `m.body` already marshalled in that order.
std::string MessageBytes(const Message& m);

// Takes one whole message from the front of `data`; nothing while it is not all there yet.
// `bad` is set when the front cannot be the start of a message (or is too large to be one of
// those the layer exchanges): the connection is then not worth reading on.
std::optional<Message> TakeMessage(std::string& data, bool& bad);

// The body's values for its signature, readable (for tests and logs); empty when they are not.
std::optional<std::string> Describe(const Message& m);

// ---- The few shapes the switch needs ----
// A method call in this machine's byte order; `body` already marshalled for `signature`.
std::string MethodCallBytes(std::uint32_t serial, std::string_view destination,
                            std::string_view path, std::string_view interface,
                            std::string_view member, std::string_view signature,
                            std::string_view body);
// Strings marshalled one after the other, as a body of signature "s", "ss"...
std::string Strings(std::initializer_list<std::string_view> values);
// A body of signature "v" holding a boolean that is true.
bool VariantIsTrue(const Message& m);
// A PropertiesChanged (s a{sv} as) of `interface` in which one of `names` turned true.
bool PropertyTurnedOn(const Message& m, std::string_view interface,
                      std::initializer_list<std::string_view> names);

}  // namespace forms::fltk::a11y::dbus
