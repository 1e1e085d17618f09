// The accessibility switch's own D-Bus messages: what it sends reads back as sent, and what the
// bus sends it (in either byte order, in pieces, or not a message at all) is read right or
// refused, never read past.
#include "forms/fltk/accessibility_dbus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using forms::fltk::a11y::dbus::Message;
using forms::fltk::a11y::dbus::MethodCallBytes;
using forms::fltk::a11y::dbus::PropertyTurnedOn;
using forms::fltk::a11y::dbus::Strings;
using forms::fltk::a11y::dbus::TakeMessage;
using forms::fltk::a11y::dbus::VariantIsTrue;

constexpr const char* Status = "org.a11y.Status";

// Marshals as a bus would, in the byte order asked for.
class Bytes {
 public:
  explicit Bytes(bool little) : little_(little) {}
  std::string data;
  void Align(std::size_t n) {
    while (data.size() % n != 0) data.push_back('\0');
  }
  void Byte(std::uint8_t v) { data.push_back(static_cast<char>(v)); }
  void U32(std::uint32_t v) {
    Align(4);
    for (int i = 0; i < 4; ++i) {
      Byte(static_cast<std::uint8_t>(v >> (little_ ? 8 * i : 8 * (3 - i))));
    }
  }
  void String(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    data += s;
    Byte(0);
  }
  void Signature(const std::string& s) {
    Byte(static_cast<std::uint8_t>(s.size()));
    data += s;
    Byte(0);
  }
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

struct Incoming {
  std::uint8_t type;
  std::uint32_t replySerial = 0;
  std::string path, interface, member, signature;
};

std::string Build(bool little, const Incoming& m, const std::string& body) {
  Bytes fields(little);
  const auto field = [&](std::uint8_t code, const std::string& type, const std::string& v) {
    if (v.empty()) return;
    fields.Align(8);
    fields.Byte(code);
    fields.Signature(type);
    if (type == "g") {
      fields.Signature(v);
    } else {
      fields.String(v);
    }
  };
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
  message.Byte(little ? 'l' : 'B');
  message.Byte(m.type);
  message.Byte(0);
  message.Byte(1);
  message.U32(static_cast<std::uint32_t>(body.size()));
  message.U32(99);
  message.U32(static_cast<std::uint32_t>(fields.data.size()));
  message.data += fields.data;
  message.Align(8);
  return message.data + body;
}

// A PropertiesChanged body (s a{sv} as) with `entries` as booleans or strings.
struct Entry {
  std::string name;
  bool isBool;
  bool value;
};
std::string ChangedBody(bool little, const std::string& interface,
                        const std::vector<Entry>& entries) {
  Bytes body(little);
  body.String(interface);
  Bytes array(little);
  // The array's elements are laid out as in the whole body: its start is 8-aligned there.
  body.U32(0);
  const std::size_t lengthAt = body.data.size() - 4;
  body.Align(8);
  const std::size_t start = body.data.size();
  for (const Entry& e : entries) {
    body.Align(8);
    body.String(e.name);
    if (e.isBool) {
      body.BoolVariant(e.value);
    } else {
      body.StringVariant("autre");
    }
  }
  const auto length = static_cast<std::uint32_t>(body.data.size() - start);
  Bytes n(little);
  n.U32(length);
  body.data.replace(lengthAt, 4, n.data);
  body.U32(0);  // no invalidated properties
  return body.data;
}

Incoming Changed() {
  return {4,         0, "/org/a11y/bus", "org.freedesktop.DBus.Properties", "PropertiesChanged",
          "sa{sv}as"};
}

TEST(DbusWire, ACallReadsBackAsSent) {
  std::string data =
      MethodCallBytes(7, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
                      "ss", Strings({Status, "IsEnabled"}));
  bool bad = false;
  const auto m = TakeMessage(data, bad);
  ASSERT_TRUE(m);
  EXPECT_FALSE(bad);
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

TEST(DbusWire, AnswersInEitherByteOrder) {
  for (bool little : {true, false}) {
    for (bool value : {true, false}) {
      Bytes body(little);
      body.BoolVariant(value);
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

TEST(DbusWire, StatusChanges) {
  struct Case {
    const char* what;
    std::string interface;
    std::vector<Entry> entries;
    bool on;
  };
  const std::vector<Case> cases = {
      {"IsEnabled on", Status, {{"IsEnabled", true, true}}, true},
      {"IsEnabled off", Status, {{"IsEnabled", true, false}}, false},
      {"ScreenReaderEnabled on after IsEnabled off",
       Status,
       {{"IsEnabled", true, false}, {"ScreenReaderEnabled", true, true}},
       true},
      {"another property on", Status, {{"Autre", true, true}}, false},
      {"another interface", "org.example.Autre", {{"IsEnabled", true, true}}, false},
      {"a value that is not a boolean ends the reading",
       Status,
       {{"IsEnabled", false, false}, {"ScreenReaderEnabled", true, true}},
       false},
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
  wrongVersion[3] = 9;
  std::string huge = good;
  huge[4] = huge[5] = huge[6] = huge[7] = '\x7f';  // a body of some 2 GiB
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
  // A body shorter than its variant says: read as not true, never past its end.
  Bytes cut(true);
  cut.Signature("b");
  std::string data = Build(true, {2, 5, "", "", "", "v"}, cut.data);
  bool bad = false;
  const auto m = TakeMessage(data, bad);
  ASSERT_TRUE(m);
  EXPECT_FALSE(VariantIsTrue(*m));
}

}  // namespace
