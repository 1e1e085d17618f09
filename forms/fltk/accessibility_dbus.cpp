#include "forms/fltk/accessibility_dbus.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <initializer_list>

namespace forms::fltk::a11y::dbus {

namespace {

constexpr std::uint8_t FieldPath = 1, FieldInterface = 2, FieldMember = 3, FieldReplySerial = 5,
                       FieldDestination = 6, FieldSignature = 8;
constexpr std::uint8_t ProtocolVersion = 1;
// The fixed part of a header: byte order, type, flags, version, body length, serial, and the
// length of the fields' array.
constexpr std::size_t FixedHeader = 16;
// A message larger than this is not one of the few the switch asks for.
constexpr std::size_t LargestMessage = 1 << 20;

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

// A variant at the reader holding a boolean that is true; false for anything else.
bool TrueVariant(Reader& r) {
  if (r.Signature() != "b") return false;
  return r.U32() != 0;
}

}  // namespace

std::string MethodCallBytes(std::uint32_t serial, std::string_view destination,
                            std::string_view path, std::string_view interface,
                            std::string_view member, std::string_view signature,
                            std::string_view body) {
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
  return message.bytes;
}

std::string Strings(std::initializer_list<std::string_view> values) {
  Writer w;
  for (std::string_view v : values) w.String(v);
  return w.bytes;
}

std::optional<Message> TakeMessage(std::string& data, bool& bad) {
  if (data.size() < FixedHeader) return std::nullopt;
  Message m;
  m.little = data[0] == 'l';
  if ((data[0] != 'l' && data[0] != 'B') || data[3] != ProtocolVersion) {
    bad = true;
    return std::nullopt;
  }
  Reader head(data, m.little, 0);
  head.Skip(4);
  const std::uint32_t bodyLength = head.U32();
  m.serial = head.U32();
  const std::uint32_t fieldsLength = head.U32();
  if (fieldsLength > LargestMessage || bodyLength > LargestMessage) {
    bad = true;
    return std::nullopt;
  }
  const std::size_t fieldsEnd = FixedHeader + fieldsLength;
  const std::size_t headerEnd = (fieldsEnd + 7) / 8 * 8;
  const std::size_t total = headerEnd + bodyLength;
  if (data.size() < total) return std::nullopt;
  m.type = static_cast<std::uint8_t>(data[1]);
  Reader fields(std::string_view(data).substr(0, fieldsEnd), m.little, 0);
  fields.Skip(FixedHeader);
  while (fields.Ok() && fields.At() < fieldsEnd) {
    fields.Align(8);
    const std::uint8_t code = fields.Byte();
    const std::string_view type = fields.Signature();
    if (type == "u") {
      const std::uint32_t v = fields.U32();
      if (code == FieldReplySerial) m.replySerial = v;
    } else if (type == "s" || type == "o") {
      const std::string v(fields.String());
      if (code == FieldPath) m.path = v;
      if (code == FieldInterface) m.interface = v;
      if (code == FieldMember) m.member = v;
      if (code == FieldDestination) m.destination = v;
    } else if (type == "g") {
      const std::string v(fields.Signature());
      if (code == FieldSignature) m.signature = v;
    } else {
      break;  // a field the switch does not need, of a kind it does not read
    }
  }
  m.body = data.substr(headerEnd, bodyLength);
  data.erase(0, total);
  return m;
}

bool VariantIsTrue(const Message& m) {
  if (m.signature != "v") return false;
  Reader r(m.body, m.little, 0);
  return TrueVariant(r) && r.Ok();
}

bool PropertyTurnedOn(const Message& m, std::string_view interface,
                      std::initializer_list<std::string_view> names) {
  if (m.signature.rfind("sa{sv}", 0) != 0) return false;
  Reader r(m.body, m.little, 0);
  if (r.String() != interface) return false;
  const std::uint32_t length = r.U32();
  r.Align(8);
  const std::size_t end = r.At() + length;
  while (r.Ok() && r.At() < end) {
    r.Align(8);
    const std::string_view key = r.String();
    // Only booleans are read; anything else ends the reading.
    const std::size_t before = r.At();
    const bool on = TrueVariant(r);
    if (!r.Ok() || r.At() == before) return false;
    if (on && std::find(names.begin(), names.end(), key) != names.end()) return true;
  }
  return false;
}

}  // namespace forms::fltk::a11y::dbus
