/*
 * Marshals and reads D-Bus's wire format in either byte order, from single values up to whole
 * messages. Writer appends each value after zero padding to its alignment, and Reader reads them
 * back; after a Reader's first failed read, every later read yields zeros or empty views.
 * CompleteType bounds signatures by length and nesting, and ValidSignature, Value and the header
 * reader all rely on it. MessageBytes lays out the fixed header, the (yv) field array and the
 * 8-aligned body. TakeMessage reverses that from the front of a receive buffer, checking the
 * header, the required fields for each message type, and that the body matches its signature.
 */
#include "forms/fltk/accessibility_dbus.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace forms::fltk::a11y::dbus {

namespace {

// Header field codes as D-Bus numbers them; each field travels as a struct of this code byte and a
// variant.
constexpr std::uint8_t FieldPath = 1, FieldInterface = 2, FieldMember = 3, FieldErrorName = 4,
                       FieldReplySerial = 5, FieldDestination = 6, FieldSender = 7,
                       FieldSignature = 8;
// The fourth header byte; TakeMessage rejects any message carrying another value.
constexpr std::uint8_t ProtocolVersion = 1;
// The fixed part of a header: byte order, type, flags, version, body length, serial, and the
// length of the fields' array.
constexpr std::size_t FixedHeader = 16;
// A message larger than this is none of those the layer exchanges (the bus allows 128 MiB).
constexpr std::size_t LargestMessage = 4 << 20;
// D-Bus's own limits.
constexpr std::size_t LongestSignature = 255;
// DeepestValue bounds Reader::Value's recursion, which signature checks alone cannot do, since
// each variant brings a fresh signature whose own nesting starts again at zero.
constexpr int DeepestArrays = 32, DeepestStructs = 32, DeepestValue = 64;
constexpr std::uint32_t LongestArray = 64u << 20;

// The nul check is needed because strchr also finds the string's terminator when asked for '\0'.
bool IsBasic(char c) {
  return std::strchr("ybnqiuxtdsogh", c) != nullptr && c != '\0';
}

// The length of the complete type at `at` in `s`, or 0 when there is none.
std::size_t CompleteType(std::string_view s, std::size_t at, int arrays, int structs) {
  // Zero always means "no complete type here", so callers treat it as failure.
  if (at >= s.size()) return 0;
  const char c = s[at];
  // A variant is one character; what it holds is typed by the signature that precedes its value on
  // the wire.
  if (IsBasic(c) || c == 'v') return 1;
  if (c == 'a') {
    if (arrays + 1 > DeepestArrays) return 0;
    if (at + 1 < s.size() && s[at + 1] == '{') {
      // A dict entry: a basic key and one complete value, only as an array's element.
      if (structs + 1 > DeepestStructs || at + 2 >= s.size() || !IsBasic(s[at + 2])) return 0;
      // For "a{sv}" at 0, the key 's' is basic, the value at 3 is 'v' of length 1 and s[4] is '}',
      // so the result is 4 + 1 = 5, the whole string.
      const std::size_t value = CompleteType(s, at + 3, arrays + 1, structs + 1);
      if (value == 0 || at + 3 + value >= s.size() || s[at + 3 + value] != '}') return 0;
      return 4 + value;
    }
    // A plain array is its element plus the 'a'; for "aai" that is 1 + (1 + 1) = 3.
    const std::size_t element = CompleteType(s, at + 1, arrays + 1, structs);
    return element == 0 ? 0 : 1 + element;
  }
  if (c == '(') {
    if (structs + 1 > DeepestStructs) return 0;
    std::size_t i = at + 1;
    while (i < s.size() && s[i] != ')') {
      // Members are read with the same function, so a bare '{' inside a struct returns 0 and fails
      // the struct.
      const std::size_t member = CompleteType(s, i, arrays, structs + 1);
      if (member == 0) return 0;
      i += member;
    }
    // "()" is rejected, as is a struct that reaches the end of the string without ')'.
    if (i >= s.size() || i == at + 1) return 0;  // unclosed, or empty
    // For "(is)" at 0 the loop stops at i = 3, giving 4.
    return i + 1 - at;
  }
  // A '{' outside an array, a stray ')' and unknown characters all end here.
  return 0;
}

// Used only for Describe's text; it escapes quotes and backslashes and nothing else.
void Quote(std::string& out, std::string_view s) {
  out.push_back('"');
  for (char c : s) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
}

}  // namespace

// ---- Writer --------------------------------------------------------------------------------

void Writer::Align(std::size_t n) {
  while (bytes.size() % n != 0) bytes.push_back('\0');
}

// Aligns to the value's own size, then writes bytes in the chosen order; 0x0102 as two
// little-endian bytes is 02 01.
void Writer::Fixed(std::uint64_t v, std::size_t size) {
  Align(size);
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t shift = 8 * (little_ ? i : size - 1 - i);
    bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
  }
}

// The length excludes the terminating nul: "ab" is 02 00 00 00 'a' 'b' 00 in little-endian order.
void Writer::String(std::string_view s) {
  Uint32(static_cast<std::uint32_t>(s.size()));
  bytes.append(s);
  bytes.push_back('\0');
}

// A signature has a one-byte length and no alignment.
void Writer::Signature(std::string_view s) {
  Byte(static_cast<std::uint8_t>(s.size()));
  bytes.append(s);
  bytes.push_back('\0');
}

// A zero placeholder stands in for the length until EndArray knows it; the mark keeps where the
// placeholder sits and where the elements begin.
Writer::ArrayMark Writer::BeginArray(char element) {
  Uint32(0);
  const std::size_t length = bytes.size() - 4;
  // The padding before the first element is not counted in the length, even with no elements.
  Align(AlignmentOf(element));
  return {length, bytes.size()};
}

// The length counts from the first element, after the padding. A fresh Writer in the same byte
// order yields exactly four bytes, because its buffer starts empty and so needs no padding.
void Writer::EndArray(ArrayMark mark) {
  Writer length(little_);
  length.Uint32(static_cast<std::uint32_t>(bytes.size() - mark.start));
  bytes.replace(mark.length, 4, length.bytes);
}

// ---- Reader --------------------------------------------------------------------------------

void Reader::Align(std::size_t n) {
  // Padding is counted from base_, so a reader over a slice that starts at that offset of a
  // message pads as the whole message would: base 0, at 5, n 4 gives 3.
  const std::size_t absolute = base_ + at_;
  const std::size_t padding = (n - absolute % n) % n;
  if (at_ + padding > data_.size()) {
    Fail();
    return;
  }
  // Padding must be zeros.
  for (std::size_t i = 0; i < padding; ++i) {
    if (data_[at_ + i] != '\0') {
      Fail();
      return;
    }
  }
  at_ += padding;
}

std::uint64_t Reader::Fixed(std::size_t size) {
  Align(size);
  // Align may have failed already, and Fail leaves at_ at the end, so ok_ must be checked before
  // reading.
  if (!ok_ || at_ + size > data_.size()) {
    Fail();
    return 0;
  }
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const auto b = static_cast<std::uint8_t>(data_[at_ + i]);
    v |= static_cast<std::uint64_t>(b) << (8 * (little_ ? i : size - 1 - i));
  }
  at_ += size;
  return v;
}

std::uint8_t Reader::Byte() {
  // Single bytes have no alignment.
  if (!ok_ || at_ >= data_.size()) {
    Fail();
    return 0;
  }
  return static_cast<std::uint8_t>(data_[at_++]);
}

// Booleans travel as 32-bit values, and only 0 or 1 are accepted.
bool Reader::Boolean() {
  const std::uint32_t v = Uint32();
  if (v > 1) Fail();
  return ok_ && v == 1;
}

std::string_view Reader::Take(std::size_t n) {
  // Checking n < remaining keeps data_[at_ + n] in range; that byte must be the terminating nul.
  if (!ok_ || at_ >= data_.size() || n >= data_.size() - at_ || data_[at_ + n] != '\0') {
    Fail();
    return {};
  }
  const std::string_view s = data_.substr(at_, n);
  // Strings may not contain an embedded nul.
  if (s.find('\0') != std::string_view::npos) {
    Fail();
    return {};
  }
  at_ += n + 1;  // and its terminating nul
  return s;
}

std::string_view Reader::String() {
  const std::uint32_t n = Uint32();
  return ok_ ? Take(n) : std::string_view();
}

std::string_view Reader::ObjectPath() {
  const std::string_view s = String();
  // Only the leading '/' is checked here.
  if (ok_ && (s.empty() || s[0] != '/')) Fail();
  return ok_ ? s : std::string_view();
}

std::string_view Reader::Signature() {
  const std::uint8_t n = Byte();
  // A one-byte length, then the same nul-terminated read as strings, then a full validity check.
  const std::string_view s = ok_ ? Take(n) : std::string_view();
  if (ok_ && !ValidSignature(s)) Fail();
  return ok_ ? s : std::string_view();
}

std::size_t Reader::BeginArray(char element) {
  const std::uint32_t length = Uint32();
  // Alignment still runs after a failure, but Fail has already moved at_ to the end, so the call
  // below returns at_ and More(end) is false.
  if (length > LongestArray) Fail();
  Align(AlignmentOf(element));
  if (!ok_ || length > data_.size() - at_) {
    Fail();
    return at_;
  }
  // The end is measured after the element padding, matching Writer::EndArray.
  return at_ + length;
}

std::string_view Reader::Variant() {
  const std::string_view s = Signature();
  // A variant must hold exactly one type: "" and "ii" both fail.
  if (ok_ && (s.empty() || CompleteType(s, 0, 0, 0) != s.size())) Fail();
  return ok_ ? s : std::string_view();
}

bool Reader::Value(std::string_view& signature, std::string* text, int depth) {
  // depth grows with every nested array, struct or variant, so hostile nesting stops at
  // DeepestValue.
  if (!ok_ || signature.empty() || depth > DeepestValue) {
    Fail();
    return false;
  }
  const char c = signature[0];
  char number[64];
  // The read is an argument to put, so it happens even without text; put only formats.
  auto put = [&](const char* format, auto v) {
    if (text != nullptr) {
      std::snprintf(number, sizeof number, format, v);
      *text += number;
    }
  };
  switch (c) {
    case 'y':
      put("%u", static_cast<unsigned>(Byte()));
      break;
    case 'b': {
      const bool v = Boolean();
      if (text != nullptr) *text += v ? "true" : "false";
      break;
    }
    case 'n':
      put("%d", static_cast<int>(Int16()));
      break;
    case 'q':
      put("%u", static_cast<unsigned>(Uint16()));
      break;
    case 'i':
      put("%ld", static_cast<long>(Int32()));
      break;
    case 'u':
    case 'h':
      // 'h' is read as its 32-bit index, like 'u'.
      put("%lu", static_cast<unsigned long>(Uint32()));
      break;
    case 'x':
      put("%lld", static_cast<long long>(Int64()));
      break;
    case 't':
      put("%llu", static_cast<unsigned long long>(Uint64()));
      break;
    case 'd':
      put("%g", Double());
      break;
    case 's':
    case 'o':
    case 'g': {
      const std::string_view s = c == 's' ? String() : c == 'o' ? ObjectPath() : Signature();
      if (text != nullptr) Quote(*text, s);
      break;
    }
    case 'v': {
      std::string_view inner = Variant();
      if (text != nullptr) *text += '<';
      // The inner signature is local, so reading it leaves the outer signature's position to the
      // remove_prefix below.
      if (ok_) Value(inner, text, depth + 1);
      if (text != nullptr) *text += '>';
      break;
    }
    case 'a': {
      // For "a{sv}s" the length is 5 and the element "{sv}"; after the loop the signature is left
      // as "s".
      const std::size_t length = CompleteType(signature, 0, 0, 0);
      if (length < 2) {
        Fail();
        return false;
      }
      const std::string_view element = signature.substr(1, length - 1);
      const bool dict = element[0] == '{';
      if (text != nullptr) *text += dict ? '{' : '[';
      // Aligning on element[0] puts dict entries and structs at 8.
      const std::size_t end = BeginArray(element[0]);
      bool first = true;
      while (More(end)) {
        if (text != nullptr && !first) *text += ", ";
        first = false;
        std::string_view each = element;
        // Each element is read against a fresh copy of the element signature.
        if (!Value(each, text, depth + 1)) break;
      }
      if (ok_ && at_ != end) Fail();  // an element ran past the array's end
      if (text != nullptr) *text += dict ? '}' : ']';
      signature.remove_prefix(length);
      return ok_;
    }
    case '(':
    // '{' reaches here only as an array element; its text is "key: value", and the array case
    // supplies the braces.
    case '{': {
      BeginStruct();
      std::string_view members = signature.substr(1);
      const char close = c == '(' ? ')' : '}';
      if (text != nullptr && c == '(') *text += '(';
      bool first = true;
      while (ok_ && !members.empty() && members[0] != close) {
        if (text != nullptr && !first) *text += c == '(' ? ", " : ": ";
        first = false;
        if (!Value(members, text, depth + 1)) return false;
      }
      // Running out before the closing character means the struct was never closed.
      if (members.empty()) {
        Fail();
        return false;
      }
      if (text != nullptr && c == '(') *text += ')';
      // Skips the closing character so the caller continues after this struct.
      signature = members.substr(1);
      return ok_;
    }
    default:
      Fail();
      return false;
  }
  // Basic types and variants take one signature character.
  signature.remove_prefix(1);
  return ok_;
}

bool Reader::Values(std::string_view signature, std::string* text) {
  // Validating first means Value never meets a malformed signature from a message.
  if (!ValidSignature(signature)) {
    Fail();
    return false;
  }
  bool first = true;
  while (ok_ && !signature.empty()) {
    if (text != nullptr && !first) *text += ", ";
    first = false;
    Value(signature, text);
  }
  return ok_;
}

// ---- Signatures ----------------------------------------------------------------------------

bool ValidSignature(std::string_view signature) {
  if (signature.size() > LongestSignature) return false;
  std::size_t at = 0;
  while (at < signature.size()) {
    const std::size_t length = CompleteType(signature, at, 0, 0);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::size_t AlignmentOf(char type) {
  switch (type) {
    case 'n':
    case 'q':
      return 2;
    case 'b':
    case 'i':
    case 'u':
    case 'h':
    case 's':
    case 'o':
    case 'a':
      return 4;
    case 'x':
    case 't':
    case 'd':
    case '(':
    case '{':
      return 8;
    // 'a' aligns its 4-byte length, and structs and dict entries align to 8.
    default:  // y, g, v
      return 1;
  }
}

// ---- Messages ------------------------------------------------------------------------------

std::string MessageBytes(const Message& m) {
  Writer w(m.little);
  // 'l' or 'B' names the byte order the rest of the message uses.
  w.Byte(m.little ? 'l' : 'B');
  w.Byte(m.type);
  w.Byte(m.flags);
  w.Byte(ProtocolVersion);
  w.Uint32(static_cast<std::uint32_t>(m.body.size()));
  w.Uint32(m.serial);
  const Writer::ArrayMark fields = w.BeginArray('(');
  // Empty values are never sent, which is why TakeMessage can treat an empty string as an absent
  // field.
  auto text = [&](std::uint8_t code, const char* type, std::string_view value) {
    if (value.empty()) return;
    w.BeginStruct();
    w.Byte(code);
    w.Variant(type);
    if (type[0] == 'g') {
      w.Signature(value);
    } else {
      w.String(value);
    }
  };
  text(FieldPath, "o", m.path);
  text(FieldInterface, "s", m.interface);
  text(FieldMember, "s", m.member);
  text(FieldErrorName, "s", m.errorName);
  // Zero stands for "no reply serial", since valid serials are never zero.
  if (m.replySerial != 0) {
    w.BeginStruct();
    w.Byte(FieldReplySerial);
    w.Variant("u");
    w.Uint32(m.replySerial);
  }
  text(FieldDestination, "s", m.destination);
  text(FieldSender, "s", m.sender);
  text(FieldSignature, "g", m.signature);
  w.EndArray(fields);
  // The body starts 8-aligned; this padding is not counted in the field array's length.
  w.Align(8);
  w.bytes += m.body;
  return std::move(w.bytes);
}

std::optional<Message> TakeMessage(std::string& data, bool& bad) {
  // Fewer than 16 bytes means waiting for more; bad is left as it was.
  if (data.size() < FixedHeader) return std::nullopt;
  Message m;
  m.little = data[0] == 'l';
  if ((data[0] != 'l' && data[0] != 'B') || data[3] != ProtocolVersion) {
    bad = true;
    return std::nullopt;
  }
  Reader head(std::string_view(data).substr(0, FixedHeader), m.little);
  head.Byte();
  m.type = head.Byte();
  m.flags = head.Byte();
  head.Byte();
  const std::uint32_t bodyLength = head.Uint32();
  m.serial = head.Uint32();
  const std::uint32_t fieldsLength = head.Uint32();
  // Written as a subtraction so the sum cannot overflow; with 100 bytes of fields, the body may be
  // at most 4 MiB minus 100.
  if (fieldsLength > LargestMessage || bodyLength > LargestMessage - fieldsLength) {
    bad = true;
    return std::nullopt;
  }
  const std::size_t fieldsEnd = FixedHeader + fieldsLength;
  // The body starts at the next multiple of 8: fields ending at 53 put it at 56.
  const std::size_t headerEnd = (fieldsEnd + 7) / 8 * 8;
  const std::size_t total = headerEnd + bodyLength;
  if (data.size() < total) return std::nullopt;
  // The reader spans the padding too, so its alignment check can verify that the padding is zeros.
  Reader fields(std::string_view(data).substr(0, headerEnd), m.little);
  fields.Byte();  // the fixed part once more, to stand at the fields' array
  fields.Byte();
  fields.Byte();
  fields.Byte();
  fields.Uint32();
  fields.Uint32();
  // Reads the fields' length again and aligns to 8, already true at offset 16.
  const std::size_t end = fields.BeginArray('(');
  while (fields.More(end)) {
    fields.BeginStruct();
    const std::uint8_t code = fields.Byte();
    std::string_view type = fields.Variant();
    // A field whose variant has the wrong type fails the reader and so the whole message.
    auto want = [&](std::string_view expected) {
      if (type != expected) fields.Fail();
      return fields.Ok();
    };
    switch (code) {
      case FieldPath:
        if (want("o")) m.path = fields.ObjectPath();
        break;
      case FieldInterface:
        if (want("s")) m.interface = fields.String();
        break;
      case FieldMember:
        if (want("s")) m.member = fields.String();
        break;
      case FieldErrorName:
        if (want("s")) m.errorName = fields.String();
        break;
      case FieldReplySerial:
        if (want("u")) m.replySerial = fields.Uint32();
        break;
      case FieldDestination:
        if (want("s")) m.destination = fields.String();
        break;
      case FieldSender:
        if (want("s")) m.sender = fields.String();
        break;
      case FieldSignature:
        if (want("g")) m.signature = fields.Signature();
        break;
      default:  // a field of a later version: read past
        fields.Value(type);
        break;
    }
  }
  // The padding after the fields must be zeros too.
  if (fields.Ok() && fields.At() == fieldsEnd) fields.Align(8);
  // Stopping anywhere but headerEnd means the fields overran or fell short of their declared
  // length.
  bool complete = fields.Ok() && fields.At() == headerEnd;
  // The fields D-Bus requires for each message type.
  switch (m.type) {
    case MethodCall:
      complete = complete && !m.path.empty() && !m.member.empty();
      break;
    case Signal:
      complete = complete && !m.path.empty() && !m.interface.empty() && !m.member.empty();
      break;
    case Error:
      complete = complete && !m.errorName.empty() && m.replySerial != 0;
      break;
    case MethodReturn:
      complete = complete && m.replySerial != 0;
      break;
    default:  // a kind of message of a later version: taken, and left unanswered
      break;
  }
  m.body = data.substr(headerEnd, bodyLength);
  // The message is removed even when it is then refused, but bad tells the caller to stop reading.
  data.erase(0, total);
  if (complete) {
    Reader body(m.body, m.little);
    // The body must match its signature exactly, with nothing left over.
    complete = body.Values(m.signature) && body.AtEnd();
  }
  // A zero serial is never valid.
  if (!complete || m.serial == 0) {
    bad = true;
    return std::nullopt;
  }
  return m;
}

std::optional<std::string> Describe(const Message& m) {
  std::string text;
  Reader r(m.body, m.little);
  if (!r.Values(m.signature, &text) || !r.AtEnd()) return std::nullopt;
  return text;
}

// ---- The switch's shapes -------------------------------------------------------------------

std::string MethodCallBytes(std::uint32_t serial, std::string_view destination,
                            std::string_view path, std::string_view interface,
                            std::string_view member, std::string_view signature,
                            std::string_view body) {
  // Flags stay 0 and the byte order is native, as Message defaults.
  Message m;
  m.type = MethodCall;
  m.serial = serial;
  m.destination = destination;
  m.path = path;
  m.interface = interface;
  m.member = member;
  m.signature = signature;
  m.body = body;
  return MessageBytes(m);
}

// Each string is 4-aligned from offset 0: "a" takes 6 bytes, so after 2 bytes of padding "bc"
// starts at 8.
std::string Strings(std::initializer_list<std::string_view> values) {
  Writer w;
  for (std::string_view v : values) w.String(v);
  return std::move(w.bytes);
}

namespace {

// A variant at the reader holding a boolean that is true; false for anything else, which is
// read past.
bool TrueVariant(Reader& r) {
  // Any type other than boolean is read past, so the reader still ends up after the variant.
  std::string_view type = r.Variant();
  if (type == "b") return r.Boolean();
  if (r.Ok()) r.Value(type);
  return false;
}

}  // namespace

bool VariantIsTrue(const Message& m) {
  if (m.signature != "v") return false;
  Reader r(m.body, m.little);
  return TrueVariant(r) && r.Ok();
}

bool PropertyTurnedOn(const Message& m, std::string_view interface,
                      std::initializer_list<std::string_view> names) {
  // rfind at 0 is a prefix test; the trailing "as" is never read.
  if (m.signature.rfind("sa{sv}", 0) != 0) return false;
  Reader r(m.body, m.little);
  if (r.String() != interface) return false;
  // Dict entries align to 8 after the length.
  const std::size_t end = r.BeginArray('{');
  bool on = false;
  while (r.More(end)) {
    r.BeginStruct();
    const std::string_view key = r.String();
    const bool isTrue = TrueVariant(r);
    // Every entry is still read, so r.Ok() below covers the whole array, not just the entry that
    // matched.
    on = on || (isTrue && std::find(names.begin(), names.end(), key) != names.end());
  }
  return on && r.Ok();
}

}  // namespace forms::fltk::a11y::dbus
