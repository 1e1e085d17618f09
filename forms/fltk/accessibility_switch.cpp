#include "forms/fltk/accessibility_switch.h"

#include "forms/fltk/accessibility_bus.h"
#include "forms/fltk/accessibility_dbus.h"

#include <FL/Fl.H>

#include <cstdlib>
#include <string>
#include <string_view>

// The session bus is asked through its socket with the few messages this needs: libdbus would
// bring libsystemd and its compression and crypto libraries into every game started on a
// desktop, for a yes or a no.
namespace forms::fltk::a11y {

namespace {

constexpr const char* StatusService = "org.a11y.Bus";
constexpr const char* StatusPath = "/org/a11y/bus";
constexpr const char* StatusInterface = "org.a11y.Status";
constexpr const char* PropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* BusService = "org.freedesktop.DBus";
constexpr const char* BusPath = "/org/freedesktop/DBus";

BusConnection& Session() {
  static BusConnection session;
  return session;
}
std::function<void(const std::string&)> onEnabled;
bool asked = false;

void Enable(const std::string& address) {
  // Nothing more to hear from the session bus: the accessibility bus is spoken to from now on.
  Session().Close();
  std::function<void(const std::string&)> run = std::move(onEnabled);
  onEnabled = nullptr;
  if (run && !address.empty()) run(address);
}

// Switched on: where the accessibility bus is, given by the environment or by its launcher.
void AskAddress() {
  if (asked) return;
  asked = true;
  if (const char* given = std::getenv("AT_SPI_BUS_ADDRESS"); given != nullptr && *given) {
    Enable(given);
    return;
  }
  Session().Call(StatusService, StatusPath, StatusService, "GetAddress", "", {},
                 [](const dbus::Message& reply) {
                   std::string address;
                   if (reply.type == dbus::MethodReturn && reply.signature == "s") {
                     dbus::Reader r(reply.body, reply.little);
                     address = r.String();
                   }
                   Enable(address);
                 });
}

void Heard(const dbus::Message& m) {
  if (m.type == dbus::Signal && m.path == StatusPath && m.interface == PropertiesInterface &&
      m.member == "PropertiesChanged" &&
      dbus::PropertyTurnedOn(m, StatusInterface, {"IsEnabled", "ScreenReaderEnabled"})) {
    AskAddress();
  }
}

void Start(void*) {
  BusConnection& session = Session();
  if (!session.Open(SessionBusAddress())) return;
  session.OnMessage = Heard;
  session.Call(BusService, BusPath, BusService, "AddMatch", "s",
               dbus::Strings({"type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
                              "interface='org.freedesktop.DBus.Properties',"
                              "member='PropertiesChanged'"}));
  // Sent without waiting for the answers: they are read as they come, like any event.
  for (const char* property : {"IsEnabled", "ScreenReaderEnabled"}) {
    session.Call(StatusService, StatusPath, PropertiesInterface, "Get", "ss",
                 dbus::Strings({StatusInterface, property}), [](const dbus::Message& reply) {
                   if (reply.type == dbus::MethodReturn && dbus::VariantIsTrue(reply)) {
                     AskAddress();
                   }
                 });
  }
}

}  // namespace

void WatchAccessibilityStatus(std::function<void(const std::string& address)> enable) {
  const char* off = std::getenv("NO_AT_BRIDGE");
  if (off != nullptr && std::string_view(off) == "1") return;
  if (SessionBusAddress().empty()) return;
  onEnabled = std::move(enable);
  // After the window is on the screen: connecting waits for the bus, and a player's first look
  // at the game must not.
  Fl::add_timeout(0.0, Start);
}

}  // namespace forms::fltk::a11y
