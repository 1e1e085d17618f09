// The layer's D-Bus wire format: what it sends reads back as sent, and what the bus sends it (in
// either byte order, in pieces, or not a message at all) is read right or refused, never read
// past.
#include "forms/fltk/accessibility_dbus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using forms::fltk::a11y::dbus::Describe;
using forms::fltk::a11y::dbus::Message;
using forms::fltk::a11y::dbus::MessageBytes;
using forms::fltk::a11y::dbus::MethodCallBytes;
using forms::fltk::a11y::dbus::PropertyTurnedOn;
using forms::fltk::a11y::dbus::Reader;
using forms::fltk::a11y::dbus::Strings;
using forms::fltk::a11y::dbus::TakeMessage;
using forms::fltk::a11y::dbus::ValidSignature;
using forms::fltk::a11y::dbus::VariantIsTrue;
using forms::fltk::a11y::dbus::Writer;

// The interface whose IsEnabled and ScreenReaderEnabled properties the status tests turn on and
// off.
constexpr const char* Status = "org.a11y.Status";

// Marshals as a bus would, in the byte order asked for.
class Bytes {
 public:
  // little sets the byte order of every U32. A message built from these bytes must begin with the
  // matching 'l' or 'B' mark.
  explicit Bytes(bool little) : little_(little) {}
  // The bytes marshalled so far. Alignment counts from the start of data, so a Bytes that begins
  // at an 8-aligned offset of the real message aligns as the bus would.
  std::string data;
  // Pads with zero bytes up to the next multiple of n, e.g. a size of 5 with n of 8 gets three
  // zeros.
  void Align(std::size_t n) {
    while (data.size() % n != 0) data.push_back('\0');
  }
  void Byte(std::uint8_t v) { data.push_back(static_cast<char>(v)); }
  // Aligns to 4, then writes the low byte first when little and the high byte first otherwise:
  // 0x01020304 gives 04 03 02 01 or 01 02 03 04.
  void U32(std::uint32_t v) {
    Align(4);
    for (int i = 0; i < 4; ++i) {
      Byte(static_cast<std::uint8_t>(v >> (little_ ? 8 * i : 8 * (3 - i))));
    }
  }
  // A D-Bus string is a 32-bit length that leaves out the terminator, then the bytes, then a nul,
  // e.g. "ab" is 02 00 00 00 'a' 'b' 00 little-endian.
  void String(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    data += s;
    Byte(0);
  }
  // Unlike a string, a signature has a one-byte length and no alignment.
  void Signature(const std::string& s) {
    Byte(static_cast<std::uint8_t>(s.size()));
    data += s;
    Byte(0);
  }
  // A variant is its signature followed by its value. A boolean is marshalled as a 4-byte 0 or 1.
  void BoolVariant(bool v) {
    Signature("b");
    U32(v ? 1 : 0);
  }
  void StringVariant(const std::string& v) {
    Signature("s");
    String(v);
  }

 private:
  bool little_;
};

// The header fields Build can write. An empty string or a replySerial of 0 leaves that field out
// of the message.
struct Incoming {
  // The D-Bus message type code, e.g. 2 for a method return and 4 for a signal in the calls below.
  std::uint8_t type;
  std::uint32_t replySerial = 0;
  std::string path, interface, member, signature;
};

// Marshals a whole message in four parts: the 16-byte fixed header with its field-array length,
// the fields, padding to 8, then the body. The fields go into their own Bytes so their length is
// known before it is written. They start at offset 16, which is 8-aligned, so aligning within
// fields.data matches aligning within the message.
std::string Build(bool little, const Incoming& m, const std::string& body) {
  Bytes fields(little);
  const auto field = [&](std::uint8_t code, const std::string& type, const std::string& v) {
    // An absent field is not written at all, not even as an empty value.
    if (v.empty()) return;
    // Each header field is a struct of a byte code and a variant, and structs start on a multiple
    // of 8.
    fields.Align(8);
    fields.Byte(code);
    fields.Signature(type);
    // The signature field holds a signature with a one-byte length, not a string.
    if (type == "g") {
      fields.Signature(v);
    } else {
      fields.String(v);
    }
  };
  // The D-Bus field codes: 1 is the path, 2 the interface, 3 the member, 8 the signature and 5 the
  // reply serial.
  field(1, "o", m.path);
  field(2, "s", m.interface);
  field(3, "s", m.member);
  field(8, "g", m.signature);
  if (m.replySerial != 0) {
    fields.Align(8);
    fields.Byte(5);
    fields.Signature("u");
    fields.U32(m.replySerial);
  }
  Bytes message(little);
  // The fixed header is the byte-order mark, the type, flags 0 and protocol version 1.
  message.Byte(little ? 'l' : 'B');
  message.Byte(m.type);
  message.Byte(0);
  message.Byte(1);
  // Then come the body length, the serial 99 and the byte length of the header field array.
  message.U32(static_cast<std::uint32_t>(body.size()));
  message.U32(99);
  message.U32(static_cast<std::uint32_t>(fields.data.size()));
  message.data += fields.data;
  // The body starts at the next multiple of 8 after the header fields.
  message.Align(8);
  return message.data + body;
}

// A PropertiesChanged body (s a{sv} as) with `entries` as booleans or strings.
struct Entry {
  std::string name;
  // When isBool is false, a string variant is written instead and value is ignored.
  bool isBool;
  bool value;
};
// Writes the interface name and a placeholder array length, then the entries. Once their size is
// known, the real length is patched over the placeholder.
std::string ChangedBody(bool little, const std::string& interface,
                        const std::vector<Entry>& entries) {
  Bytes body(little);
  body.String(interface);
  Bytes array(little);
  // The array's elements are laid out as in the whole body: its start is 8-aligned there.
  body.U32(0);
  // Remembers where the four placeholder bytes sit, so they can be overwritten later.
  const std::size_t lengthAt = body.data.size() - 4;
  // The array length counts from the first element, after padding to 8. For "org.a11y.Status" (15
  // bytes), 4 + 15 + 1 = 20 bytes come first, the length sits at 20 to 23, and start is 24 with no
  // padding.
  body.Align(8);
  const std::size_t start = body.data.size();
  for (const Entry& e : entries) {
    // Each dict entry starts on a multiple of 8.
    body.Align(8);
    body.String(e.name);
    if (e.isBool) {
      body.BoolVariant(e.value);
    } else {
      // A non-boolean entry carries the string "autre", so it can never read as turned on.
      body.StringVariant("autre");
    }
  }
  const auto length = static_cast<std::uint32_t>(body.data.size() - start);
  // A fresh Bytes marshals the length in the same byte order. Being empty, it adds no padding
  // before the four bytes.
  Bytes n(little);
  n.U32(length);
  body.data.replace(lengthAt, 4, n.data);
  body.U32(0);  // no invalidated properties
  return body.data;
}

// Header of a PropertiesChanged signal (type 4) as the bus sends it, with no reply serial.
Incoming Changed() {
  return {4,         0, "/org/a11y/bus", "org.freedesktop.DBus.Properties", "PropertiesChanged",
          "sa{sv}as"};
}

// A method call written by MethodCallBytes must come back from TakeMessage with every field it was
// given.
TEST(DbusWire, ACallReadsBackAsSent) {
  std::string data =
      MethodCallBytes(7, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
                      "ss", Strings({Status, "IsEnabled"}));
  bool bad = false;
  const auto m = TakeMessage(data, bad);
  ASSERT_TRUE(m);
  EXPECT_FALSE(bad);
  // TakeMessage removes the message's bytes from data, so taking one whole message leaves data
  // empty.
  EXPECT_TRUE(data.empty());
  EXPECT_EQ(m->type, 1);
  EXPECT_EQ(m->serial, 7u);
  EXPECT_EQ(m->destination, "org.a11y.Bus");
  EXPECT_EQ(m->path, "/org/a11y/bus");
  EXPECT_EQ(m->interface, "org.freedesktop.DBus.Properties");
  EXPECT_EQ(m->member, "Get");
  EXPECT_EQ(m->signature, "ss");
  EXPECT_EQ(m->body, Strings({Status, "IsEnabled"}));
}

// A return whose body is a boolean variant must give the same VariantIsTrue in both byte orders.
TEST(DbusWire, AnswersInEitherByteOrder) {
  for (bool little : {true, false}) {
    for (bool value : {true, false}) {
      Bytes body(little);
      body.BoolVariant(value);
      // A method return answering serial 12. It has only the reply-serial and signature fields.
      std::string data = Build(little, {2, 12, "", "", "", "v"}, body.data);
      bool bad = false;
      const auto m = TakeMessage(data, bad);
      ASSERT_TRUE(m) << little;
      EXPECT_EQ(m->type, 2);
      EXPECT_EQ(m->replySerial, 12u);
      EXPECT_EQ(VariantIsTrue(*m), value) << "little " << little;
    }
  }
}

// Two messages are fed one byte at a time. TakeMessage must return nothing until a whole message
// is buffered, and it must keep any bytes after that message for the next call.
TEST(DbusWire, MessagesInPiecesAndBackToBack) {
  Bytes body(true);
  body.BoolVariant(true);
  const std::string one = Build(true, {2, 5, "", "", "", "v"}, body.data);
  const std::string two = Build(true, {2, 6, "", "", "", "v"}, body.data);
  const std::string stream = one + two;
  std::string data;
  std::vector<std::uint32_t> got;
  std::vector<std::size_t> takenAt;
  bool bad = false;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    data.push_back(stream[i]);
    // The loop drains every complete message now buffered, so back-to-back messages both come out.
    while (const auto m = TakeMessage(data, bad)) {
      got.push_back(m->replySerial);
      takenAt.push_back(i);
    }
  }
  // Each is taken at its last byte, not before.
  EXPECT_EQ(takenAt, (std::vector<std::size_t>{one.size() - 1, stream.size() - 1}));
  EXPECT_FALSE(bad);
  EXPECT_EQ(got, (std::vector<std::uint32_t>{5, 6}));
  EXPECT_TRUE(data.empty());
}

// PropertyTurnedOn must say whether any listed property of the Status interface is set to true in
// a PropertiesChanged body.
TEST(DbusWire, StatusChanges) {
  struct Case {
    const char* what;
    std::string interface;
    std::vector<Entry> entries;
    bool on;
  };
  // A later true entry counts even after an earlier false one. A string value is stepped over
  // rather than ending the scan. An entry for another interface never counts.
  const std::vector<Case> cases = {
      {"IsEnabled on", Status, {{"IsEnabled", true, true}}, true},
      {"IsEnabled off", Status, {{"IsEnabled", true, false}}, false},
      {"ScreenReaderEnabled on after IsEnabled off",
       Status,
       {{"IsEnabled", true, false}, {"ScreenReaderEnabled", true, true}},
       true},
      {"another property on", Status, {{"Autre", true, true}}, false},
      {"another interface", "org.example.Autre", {{"IsEnabled", true, true}}, false},
      {"a value that is not a boolean is read past",
       Status,
       {{"IsEnabled", false, false}, {"ScreenReaderEnabled", true, true}},
       true},
      {"a value that is not a boolean alone", Status, {{"IsEnabled", false, false}}, false},
      {"nothing changed", Status, {}, false},
  };
  for (bool little : {true, false}) {
    for (const Case& c : cases) {
      std::string data = Build(little, Changed(), ChangedBody(little, c.interface, c.entries));
      bool bad = false;
      const auto m = TakeMessage(data, bad);
      ASSERT_TRUE(m) << c.what;
      EXPECT_EQ(PropertyTurnedOn(*m, Status, {"IsEnabled", "ScreenReaderEnabled"}), c.on)
          << c.what << (little ? " (little-endian)" : " (big-endian)");
    }
  }
}

// A corrupt header must set bad. A message that is only cut short must be waited for, with bad
// left false.
TEST(DbusWire, WhatIsNotAMessageIsRefusedOrWaitedFor) {
  Bytes body(true);
  body.BoolVariant(true);
  const std::string good = Build(true, {2, 5, "", "", "", "v"}, body.data);
  struct Case {
    const char* what;
    std::string data;
    bool bad;
  };
  std::string wrongOrder = good;
  wrongOrder[0] = 'x';
  std::string wrongVersion = good;
  // Offset 3 holds the protocol version, and Build always writes 1 there.
  wrongVersion[3] = 9;
  std::string huge = good;
  huge[4] = huge[5] = huge[6] = huge[7] = '\x7f';  // a body of some 2 GiB
  // Twenty bytes hold the fixed header but not all the fields it announces, so this case is
  // incomplete rather than wrong.
  const std::vector<Case> cases = {
      {"a wrong byte order mark", wrongOrder, true},
      {"a wrong protocol version", wrongVersion, true},
      {"a body too large to be an answer", huge, true},
      {"a header cut short", good.substr(0, 20), false},
  };
  for (const Case& c : cases) {
    std::string data = c.data;
    bool bad = false;
    EXPECT_FALSE(TakeMessage(data, bad)) << c.what;
    EXPECT_EQ(bad, c.bad) << c.what;
  }
  // A body shorter than its variant says: not a message, and never read past its end.
  Bytes cut(true);
  // The body holds the variant's signature "b" but no boolean after it.
  cut.Signature("b");
  std::string data = Build(true, {2, 5, "", "", "", "v"}, cut.data);
  bool bad = false;
  EXPECT_FALSE(TakeMessage(data, bad));
  EXPECT_TRUE(bad);
}

// ---- Values of every kind, marshalled and read back ---------------------------------------

std::string Hex(const std::string& bytes) {
  // Two lowercase hex digits per byte, so expected layouts can be written as text, e.g. bytes 0x01
  // 0xff give "01ff".
  std::string out;
  // Room for two digits and the nul that snprintf writes.
  char digits[3];
  for (char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
    out += digits;
  }
  return out;
}

// Writes a reference to an object, (so), as the accessibility layer does.
void Ref(Writer& w, const char* name, const char* path) {
  // No call ends a struct, so a struct is its opening alignment followed by its fields.
  w.BeginStruct();
  w.String(name);
  w.ObjectPath(path);
}

// A signature, a writer that produces a body of that signature, and the text Describe should give
// back for it.
struct ValueCase {
  const char* signature;
  std::function<void(Writer&)> write;
  const char* read;  // as Describe gives it
};

const std::vector<ValueCase>& ValueCases() {
  // Built once as a function-local static. The read-back, cut and single-byte-change tests all
  // draw on this one list.
  static const std::vector<ValueCase> cases = {
      {"y", [](Writer& w) { w.Byte(200); }, "200"},
      {"b", [](Writer& w) { w.Boolean(true); }, "true"},
      {"n", [](Writer& w) { w.Int16(-2); }, "-2"},
      {"q", [](Writer& w) { w.Uint16(65535); }, "65535"},
      {"i", [](Writer& w) { w.Int32(std::numeric_limits<std::int32_t>::min()); }, "-2147483648"},
      {"u", [](Writer& w) { w.Uint32(4000000000u); }, "4000000000"},
      {"x", [](Writer& w) { w.Int64(-5000000000); }, "-5000000000"},
      {"t", [](Writer& w) { w.Uint64(std::numeric_limits<std::uint64_t>::max()); },
       "18446744073709551615"},
      {"d", [](Writer& w) { w.Double(-2.5); }, "-2.5"},
      {"s", [](Writer& w) { w.String("colonne 1 : disques 3, 2, 1 — é"); },
       "\"colonne 1 : disques 3, 2, 1 — é\""},
      {"s", [](Writer& w) { w.String(""); }, "\"\""},
      {"o", [](Writer& w) { w.ObjectPath("/org/a11y/atspi/accessible/root"); },
       "\"/org/a11y/atspi/accessible/root\""},
      {"g", [](Writer& w) { w.Signature("a{sv}"); }, "\"a{sv}\""},
      // Every alignment after a lone byte.
      {"ynyiyxyd",
       [](Writer& w) {
         // The byte lands at 0, the Int16 at 2, the byte at 4, the Int32 at 8, the byte at 12, the
         // Int64 at 16, the byte at 24 and the Double at 32.
         w.Byte(1);
         w.Int16(2);
         w.Byte(3);
         w.Int32(4);
         w.Byte(5);
         w.Int64(6);
         w.Byte(7);
         w.Double(8);
       },
       "1, 2, 3, 4, 5, 6, 7, 8"},
      {"ay",
       [](Writer& w) {
         // The marker BeginArray returns is handed to EndArray, which fills in the array's byte
         // length, as the layout test checks.
         const auto m = w.BeginArray('y');
         for (int b : {1, 2, 3}) w.Byte(static_cast<std::uint8_t>(b));
         w.EndArray(m);
       },
       "[1, 2, 3]"},
      {"yat",
       [](Writer& w) {
         // After the byte at 0, the empty array's length sits at 4, and its elements would have
         // started at 8.
         w.Byte(9);
         w.EndArray(w.BeginArray('t'));
       },
       "9, []"},
      {"aai",
       [](Writer& w) {
         // Three inner arrays, the middle one empty. Each inner length counts only its own
         // elements.
         const auto outer = w.BeginArray('a');
         for (int n : {1, 0, 2}) {
           const auto inner = w.BeginArray('i');
           for (int i = 0; i < n; ++i) w.Int32(10 + i);
           w.EndArray(inner);
         }
         w.EndArray(outer);
       },
       "[[10], [], [10, 11]]"},
      {"a(so)",
       [](Writer& w) {
         // '(' as the element type begins an array of structs.
         const auto m = w.BeginArray('(');
         Ref(w, ":1.4", "/org/a11y/atspi/accessible/1");
         Ref(w, ":1.4", "/org/a11y/atspi/null");
         w.EndArray(m);
       },
       "[(\":1.4\", \"/org/a11y/atspi/accessible/1\"), (\":1.4\", \"/org/a11y/atspi/null\")]"},
      {"ya{sv}",
       [](Writer& w) {
         w.Byte(1);
         // '{' begins an array of dict entries. Each entry is opened with BeginStruct, since an
         // entry aligns like a struct.
         const auto m = w.BeginArray('{');
         w.BeginStruct();
         w.String("Name");
         // Variant writes only the contained signature. The value written next must match it.
         w.Variant("s");
         w.String("Plateau");
         w.BeginStruct();
         w.String("ChildCount");
         w.Variant("i");
         w.Int32(3);
         w.EndArray(m);
       },
       "1, {\"Name\": <\"Plateau\">, \"ChildCount\": <3>}"},
      {"siiva{sv}",
       [](Writer& w) {
         // Matches the body of an object event, which the whole-message test below sends too.
         w.String("showing");
         w.Int32(1);
         w.Int32(0);
         w.Variant("(so)");
         Ref(w, ":1.4", "/org/a11y/atspi/accessible/7");
         w.EndArray(w.BeginArray('{'));
       },
       "\"showing\", 1, 0, <(\":1.4\", \"/org/a11y/atspi/accessible/7\")>, {}"},
      {"v",
       [](Writer& w) {
         // A variant holding a variant holding an array of int64.
         w.Variant("v");
         w.Variant("ax");
         const auto m = w.BeginArray('x');
         w.Int64(-1);
         w.EndArray(m);
       },
       "<<[-1]>>"},
      {"a((so)(so)(so)iiassusau)",
       [](Writer& w) {
         // The deepest layout in the list: three references, two ints, a string array, a string, a
         // uint32, a string and a uint32 array in one element. The single-byte-change test uses it
         // whole.
         const auto m = w.BeginArray('(');
         w.BeginStruct();
         Ref(w, ":1.4", "/org/a11y/atspi/accessible/root");
         Ref(w, ":1.4", "/org/a11y/atspi/accessible/root");
         Ref(w, ":1.0", "/org/a11y/atspi/accessible/root");
         w.Int32(-1);
         w.Int32(1);
         const auto interfaces = w.BeginArray('s');
         w.String("org.a11y.atspi.Accessible");
         w.EndArray(interfaces);
         w.String("brisaque");
         w.Uint32(75);
         w.String("");
         const auto states = w.BeginArray('u');
         // 1 << 25 and 1 << 11 read back as 33554432 and 2048.
         w.Uint32(1u << 25);
         w.Uint32(1u << 11);
         w.EndArray(states);
         w.EndArray(m);
       },
       "[((\":1.4\", \"/org/a11y/atspi/accessible/root\"), (\":1.4\", "
       "\"/org/a11y/atspi/accessible/root\"), (\":1.0\", \"/org/a11y/atspi/accessible/root\"), "
       "-1, 1, [\"org.a11y.atspi.Accessible\"], \"brisaque\", 75, \"\", [33554432, 2048])]"},
  };
  return cases;
}

// Wraps a case's body in a Message with only the signature, the body and the byte order set.
Message BodyOf(const ValueCase& c, bool little) {
  Writer w(little);
  c.write(w);
  Message m;
  m.signature = c.signature;
  m.body = w.bytes;
  m.little = little;
  return m;
}

// Every value is checked from both byte orders, and Describe must give the same text for each.
TEST(DbusWire, ValuesReadBackInEitherByteOrder) {
  for (bool little : {true, false}) {
    for (const ValueCase& c : ValueCases()) {
      const auto read = Describe(BodyOf(c, little));
      ASSERT_TRUE(read) << c.signature << (little ? " (little-endian)" : " (big-endian)");
      EXPECT_EQ(*read, c.read) << c.signature << (little ? " (little-endian)" : " (big-endian)");
    }
  }
}

// Each case compares the exact bytes a Writer produces, as hex, against the D-Bus alignment and
// length rules.
TEST(DbusWire, ValuesAreLaidOutWithTheirAlignment) {
  struct Case {
    const char* what;
    std::function<void(Writer&)> write;
    bool little;
    const char* hex;
  };
  const std::vector<Case> cases = {
      {"a 64-bit number after a byte starts at 8",
       [](Writer& w) {
         // The byte sits at 0, seven zero bytes of padding follow, and the 8-byte number starts at
         // 8.
         w.Byte(1);
         w.Uint64(2);
       },
       true, "01000000000000000200000000000000"},
      {"the same, big-endian",
       [](Writer& w) {
         w.Byte(1);
         w.Uint64(2);
       },
       false, "01000000000000000000000000000002"},
      {"an empty array of 64-bit numbers still pads to its elements' alignment",
       [](Writer& w) { w.EndArray(w.BeginArray('t')); }, true, "0000000000000000"},
      {"an array's length leaves out the padding before its first element",
       [](Writer& w) {
         // The length field says 8 (one uint64). The four padding bytes before the element at 8
         // are not counted in it.
         const auto m = w.BeginArray('t');
         w.Uint64(5);
         w.EndArray(m);
       },
       true, "08000000000000000500000000000000"},
      {"a struct after a byte starts at 8",
       [](Writer& w) {
         // After seven padding bytes, the struct's first byte lands at 8.
         w.Byte(1);
         w.BeginStruct();
         w.Byte(2);
       },
       true, "010000000000000002"},
      {"a variant's value aligns after its signature",
       [](Writer& w) {
         // The signature "i" takes bytes 1 to 3 (length, character, nul), so the int32 aligns to 4
         // with no padding.
         w.Byte(1);
         w.Variant("i");
         w.Int32(5);
       },
       true, "0101690005000000"},
      {"dict entries start at 8; the length counts from the first",
       [](Writer& w) {
         // The length at 4 is 0x0a, or 10. The entry starts at 8 and ends at 18: "a" takes 4 + 1 +
         // 1 bytes, the signature "y" three bytes, then the byte 7.
         w.Byte(1);
         const auto m = w.BeginArray('{');
         w.BeginStruct();
         w.String("a");
         w.Variant("y");
         w.Byte(7);
         w.EndArray(m);
       },
       true,
       "010000000a0000000100000061000179"
       "0007"},
      {"a 16-bit number, big-endian, after a byte",
       [](Writer& w) {
         // Int16 aligns to 2, so one padding byte follows the byte, and -2 big-endian is ff fe.
         w.Byte(1);
         w.Int16(-2);
       },
       false, "0100fffe"},
  };
  for (const Case& c : cases) {
    Writer w(c.little);
    c.write(w);
    EXPECT_EQ(Hex(w.bytes), c.hex) << c.what;
  }
}

// Reader must read back in the order Writer wrote, following the same alignment.
TEST(DbusWire, TypedReadsFollowTheWriter) {
  for (bool little : {true, false}) {
    Writer w(little);
    w.Byte(3);
    w.Int32(-4);
    w.String("Vaudrenne");
    w.Variant("(so)");
    Ref(w, ":1.9", "/org/a11y/atspi/accessible/2");
    const auto m = w.BeginArray('u');
    w.Uint32(7);
    w.Uint32(8);
    w.EndArray(m);
    w.Double(0.25);
    Reader r(w.bytes, little);
    EXPECT_EQ(r.Byte(), 3);
    EXPECT_EQ(r.Int32(), -4);
    EXPECT_EQ(r.String(), "Vaudrenne");
    // Variant returns the contained signature. The value itself is then read with the typed calls.
    EXPECT_EQ(r.Variant(), "(so)");
    r.BeginStruct();
    EXPECT_EQ(r.String(), ":1.9");
    EXPECT_EQ(r.ObjectPath(), "/org/a11y/atspi/accessible/2");
    // BeginArray gives the offset where the elements end, and More compares the read position
    // against it.
    const std::size_t end = r.BeginArray('u');
    std::vector<std::uint32_t> got;
    while (r.More(end)) got.push_back(r.Uint32());
    EXPECT_EQ(got, (std::vector<std::uint32_t>{7, 8}));
    EXPECT_EQ(r.Double(), 0.25);
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(r.AtEnd());
    // Past the end: zeros, and the reader says so.
    EXPECT_EQ(r.Int32(), 0);
    EXPECT_FALSE(r.Ok());
  }
}

// The cases test the D-Bus limits: at most 255 bytes in a signature and at most 32 levels of array
// nesting and 32 of struct nesting.
TEST(DbusWire, Signatures) {
  struct Case {
    std::string signature;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"", true},
      {"ybnqiuxtdsogh", true},
      {"a{sv}", true},
      {"a(so)", true},
      {"siiva{sv}", true},
      {"a((so)(so)(so)iiassusau)", true},
      {std::string(32, 'a') + "i", true},
      {std::string(33, 'a') + "i", false},  // arrays nested deeper than D-Bus allows
      {std::string(32, '(') + "i" + std::string(32, ')'), true},
      {std::string(33, '(') + "i" + std::string(33, ')'), false},
      {std::string(256, 'i'), false},  // longer than a signature may be
      {"a", false},
      {"(", false},
      {"(i", false},
      {")", false},
      {"()", false},
      {"{sv}", false},   // a dict entry outside an array
      {"a{vs}", false},  // a key that is not basic
      {"a{s}", false},
      {"a{sss}", false},
      {"a{sv", false},
      {"z", false},
      {std::string("i\0i", 3), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValidSignature(c.signature), c.valid) << '"' << c.signature << '"';
  }
}

// Every prefix of every body must be refused by Describe, and so must a body with bytes left over,
// in both byte orders.
TEST(DbusWire, CutOrCorruptValuesAreRefusedNeverReadPast) {
  // Every value cut anywhere short is refused.
  for (bool little : {true, false}) {
    for (const ValueCase& c : ValueCases()) {
      const Message whole = BodyOf(c, little);
      // n stops one short of the whole size, so every cut is strictly shorter than the body.
      for (std::size_t n = 0; n < whole.body.size(); ++n) {
        Message cut = whole;
        cut.body.resize(n);
        EXPECT_FALSE(Describe(cut)) << c.signature << " cut to " << n << " bytes";
      }
      // And bytes left over after the values are not a body of that signature either.
      Message longer = whole;
      // Eight zero bytes: enough for any single value, so leftover bytes are refused even when
      // they would read as something.
      longer.body += std::string(8, '\0');
      EXPECT_FALSE(Describe(longer)) << c.signature << " with bytes after it";
    }
  }
  // Values that are there but wrong.
  struct Case {
    const char* what;
    const char* signature;
    std::function<void(Writer&)> write;
  };
  const std::vector<Case> cases = {
      {"a boolean of 2", "b", [](Writer& w) { w.Uint32(2); }},
      {"a string without its nul", "s",
       [](Writer& w) {
         // The length of 2 is followed by three bytes, so the byte where the nul belongs is 'c'.
         w.Uint32(2);
         w.bytes += "abc";
       }},
      {"a string with a nul inside", "s",
       [](Writer& w) {
         // The length of 3 covers "a\0c". The terminating nul is in place, but another nul sits
         // inside the string.
         w.Uint32(3);
         w.bytes += std::string("a\0c\0", 4);
       }},
      {"a string longer than the body", "s", [](Writer& w) { w.Uint32(0xFFFFFFF0u); }},
      {"an array longer than the body", "ai",
       [](Writer& w) {
         // The array declares 400 bytes of elements, but only 4 follow.
         w.Uint32(400);
         w.Int32(1);
       }},
      {"an array's last element running past its length", "ai",
       [](Writer& w) {
         // The elements start at 4, so a length of 6 ends at 10, halfway through the second int32
         // at 8 to 12.
         w.Uint32(6);
         w.Int32(1);
         w.Int32(2);
       }},
      {"padding that is not zeros", "yi",
       [](Writer& w) {
         w.Byte(1);
         // The three padding bytes between the byte and the int32 at 4 are "xyz" instead of zeros.
         w.bytes += "xyz";
         w.Int32(2);
       }},
      {"an object path that is not a path", "o", [](Writer& w) { w.String("org"); }},
      {"a variant of two types", "v",
       [](Writer& w) {
         // A variant must hold exactly one complete type, and "ii" is two.
         w.Variant("ii");
         w.Int32(1);
         w.Int32(2);
       }},
      {"a variant of no type", "v", [](Writer& w) { w.Variant(""); }},
      {"a variant of a bad signature", "v", [](Writer& w) { w.Variant("a{vs}"); }},
      {"variants nested deeper than D-Bus allows", "v",
       [](Writer& w) {
         // Seventy variants of "v", then one of "i": seventy-one variants, each inside the one
         // before.
         for (int i = 0; i < 70; ++i) w.Variant("v");
         w.Variant("i");
         w.Int32(1);
       }},
  };
  for (bool little : {true, false}) {
    for (const Case& c : cases) {
      Writer w(little);
      c.write(w);
      Message m;
      m.signature = c.signature;
      m.body = w.bytes;
      m.little = little;
      EXPECT_FALSE(Describe(m)) << c.what;
    }
  }
}

// ---- Whole messages ------------------------------------------------------------------------

TEST(DbusWire, MessagesOfEveryKindReadBackInEitherByteOrder) {
  // One message of each of the four types is written back to back into one stream and taken out in
  // order. Each must come back field for field.
  for (bool little : {true, false}) {
    Writer body(little);
    body.String("accessible-name");
    body.Int32(0);
    body.Int32(0);
    body.Variant("s");
    body.String("colonne 2 : vide");
    body.EndArray(body.BeginArray('{'));
    std::vector<Message> sent(4);
    sent[0].type = forms::fltk::a11y::dbus::MethodCall;
    // Set only here, to check that the flags byte survives the round trip.
    sent[0].flags = forms::fltk::a11y::dbus::NoReplyExpected;
    sent[0].path = "/org/a11y/atspi/accessible/3";
    sent[0].interface = "org.a11y.atspi.Accessible";
    sent[0].member = "GetChildren";
    sent[0].destination = ":1.4";
    sent[0].sender = ":1.7";
    sent[1].type = forms::fltk::a11y::dbus::MethodReturn;
    sent[1].replySerial = 41;
    sent[1].destination = ":1.7";
    sent[1].signature = "siiva{sv}";
    sent[1].body = body.bytes;
    sent[2].type = forms::fltk::a11y::dbus::Error;
    sent[2].replySerial = 42;
    sent[2].errorName = "org.freedesktop.DBus.Error.UnknownMethod";
    sent[2].signature = "s";
    Writer text(little);
    text.String("No method");
    sent[2].body = text.bytes;
    sent[3].type = forms::fltk::a11y::dbus::Signal;
    sent[3].path = "/org/a11y/atspi/accessible/5";
    sent[3].interface = "org.a11y.atspi.Event.Object";
    sent[3].member = "PropertyChange";
    sent[3].signature = "siiva{sv}";
    sent[3].body = body.bytes;
    std::string stream;
    for (std::size_t i = 0; i < sent.size(); ++i) {
      // The serials run from 100 to 103, since a serial of 0 is refused.
      sent[i].serial = static_cast<std::uint32_t>(100 + i);
      sent[i].little = little;
      stream += MessageBytes(sent[i]);
    }
    for (const Message& s : sent) {
      bool bad = false;
      // Each TakeMessage takes the next message off the front of the shared stream.
      const auto m = TakeMessage(stream, bad);
      ASSERT_TRUE(m) << int{s.type};
      EXPECT_FALSE(bad);
      EXPECT_EQ(m->type, s.type);
      EXPECT_EQ(m->flags, s.flags);
      EXPECT_EQ(m->serial, s.serial);
      EXPECT_EQ(m->replySerial, s.replySerial);
      EXPECT_EQ(m->path, s.path);
      EXPECT_EQ(m->interface, s.interface);
      EXPECT_EQ(m->member, s.member);
      EXPECT_EQ(m->errorName, s.errorName);
      EXPECT_EQ(m->destination, s.destination);
      EXPECT_EQ(m->sender, s.sender);
      EXPECT_EQ(m->signature, s.signature);
      EXPECT_EQ(m->body, s.body);
      EXPECT_EQ(m->little, little);
    }
    EXPECT_TRUE(stream.empty());
  }
}

// Each change breaks one rule a header must keep. MessageBytes still writes the message, and
// TakeMessage must refuse it and set bad.
TEST(DbusWire, HeadersThatAreNotRightAreRefused) {
  Message good;
  good.type = forms::fltk::a11y::dbus::Signal;
  good.serial = 3;
  good.path = "/org/a11y/bus";
  good.interface = "org.freedesktop.DBus.Properties";
  good.member = "PropertiesChanged";
  struct Case {
    const char* what;
    std::function<void(Message&)> change;
  };
  const std::vector<Case> cases = {
      {"a signal without an interface", [](Message& m) { m.interface.clear(); }},
      {"a call without a member",
       [](Message& m) {
         m.type = forms::fltk::a11y::dbus::MethodCall;
         m.member.clear();
       }},
      {"a return that answers nothing", [](Message& m) { m.type = 2; }},
      {"an error without its name",
       [](Message& m) {
         m.type = forms::fltk::a11y::dbus::Error;
         // An error with a reply serial but no error name.
         m.replySerial = 4;
       }},
      {"a serial of 0", [](Message& m) { m.serial = 0; }},
      {"a body that is not of its signature",
       [](Message& m) {
         m.signature = "s";
         // Four 0xff bytes read as a string length far past the end of the body.
         m.body = std::string(4, '\xff');
       }},
  };
  for (const Case& c : cases) {
    Message m = good;
    c.change(m);
    std::string data = MessageBytes(m);
    bool bad = false;
    EXPECT_FALSE(TakeMessage(data, bad)) << c.what;
    EXPECT_TRUE(bad) << c.what;
  }
  // A field this reader does not know is read past; a known field of the wrong type is not.
  for (bool known : {false, true}) {
    Writer w(true);
    // The header is built by hand so it can carry a field with code 42, and a path field typed "s"
    // when known is true.
    w.Byte('l');
    w.Byte(forms::fltk::a11y::dbus::Signal);
    w.Byte(0);
    w.Byte(1);
    // A body length of 0 and a serial of 9.
    w.Uint32(0);
    w.Uint32(9);
    const auto fields = w.BeginArray('(');
    auto text = [&w](std::uint8_t code, const char* type, const char* value) {
      w.BeginStruct();
      w.Byte(code);
      w.Variant(type);
      w.String(value);
    };
    text(1, known ? "s" : "o", "/org/a11y/bus");  // a path must be an object path
    text(2, "s", "org.example.Autre");
    text(3, "s", "Changed");
    // Field 42's value is an array of strings, which the reader must skip over whole.
    w.BeginStruct();
    w.Byte(42);
    w.Variant("as");
    const auto list = w.BeginArray('s');
    w.String("plus tard");
    w.EndArray(list);
    w.EndArray(fields);
    // The header is padded to 8. With an empty body, this is the whole message.
    w.Align(8);
    std::string data = w.bytes;
    bool bad = false;
    const auto m = TakeMessage(data, bad);
    // With known true the path is typed as a string, so the message is refused. Otherwise only the
    // unknown field differs, and it is passed over.
    EXPECT_EQ(bool(m), !known);
    EXPECT_EQ(bad, known);
    if (m) {
      EXPECT_EQ(m->member, "Changed");
    }
  }
}

// Each byte of a whole message is set in turn to five values. Any message TakeMessage still
// accepts must report bad false and have a body Describe can read.
TEST(DbusWire, AnyByteChangedIsReadOrRefusedNeverReadPast) {
  // Under the sanitizers this is where reading past the end would show.
  Writer body(true);
  for (const ValueCase& c : ValueCases()) {
    // Writes the body of the deepest ValueCases entry, picked out by its signature.
    if (std::string(c.signature) == "a((so)(so)(so)iiassusau)") c.write(body);
  }
  Message m;
  m.type = forms::fltk::a11y::dbus::MethodReturn;
  m.serial = 7;
  m.replySerial = 6;
  m.signature = "a((so)(so)(so)iiassusau)";
  m.body = body.bytes;
  const std::string whole = MessageBytes(m);
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // Zero, one, the values on either side of the high bit, and all ones.
    for (int v : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
      std::string data = whole;
      data[i] = static_cast<char>(v);
      bool bad = false;
      const auto taken = TakeMessage(data, bad);
      if (taken) {
        EXPECT_FALSE(bad);
        // A body that TakeMessage accepted must also be readable by Describe.
        EXPECT_TRUE(Describe(*taken)) << "byte " << i;
      }
    }
  }
}

}  // namespace
