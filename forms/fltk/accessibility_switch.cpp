#include "forms/fltk/accessibility_switch.h"

#include <FL/Fl.H>
#include <dbus/dbus.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace forms::fltk::a11y {

namespace {

#define BRISAQUE_DBUS_FUNCTIONS(F)          \
  F(dbus_error_init)                        \
  F(dbus_error_free)                        \
  F(dbus_bus_get_private)                   \
  F(dbus_bus_add_match)                     \
  F(dbus_connection_set_exit_on_disconnect) \
  F(dbus_connection_get_unix_fd)            \
  F(dbus_connection_read_write)             \
  F(dbus_connection_pop_message)            \
  F(dbus_connection_get_is_connected)       \
  F(dbus_connection_send)                   \
  F(dbus_connection_flush)                  \
  F(dbus_connection_close)                  \
  F(dbus_connection_unref)                  \
  F(dbus_message_new_method_call)           \
  F(dbus_message_append_args)               \
  F(dbus_message_get_type)                  \
  F(dbus_message_get_reply_serial)          \
  F(dbus_message_is_signal)                 \
  F(dbus_message_get_path)                  \
  F(dbus_message_iter_init)                 \
  F(dbus_message_iter_next)                 \
  F(dbus_message_iter_get_arg_type)         \
  F(dbus_message_iter_get_basic)            \
  F(dbus_message_iter_recurse)              \
  F(dbus_message_unref)

struct DbusApi {
#define BRISAQUE_DBUS_MEMBER(name) decltype(&::name) name = nullptr;
  BRISAQUE_DBUS_FUNCTIONS(BRISAQUE_DBUS_MEMBER)
#undef BRISAQUE_DBUS_MEMBER
};

constexpr const char* StatusService = "org.a11y.Bus";
constexpr const char* StatusPath = "/org/a11y/bus";
constexpr const char* StatusInterface = "org.a11y.Status";
constexpr const char* PropertiesInterface = "org.freedesktop.DBus.Properties";

DbusApi api;
DBusConnection* connection = nullptr;
int watchedFd = -1;
std::function<void()> onEnabled;

bool LoadDbus() {
  void* library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
#define BRISAQUE_DBUS_LOAD(name)                                          \
  api.name = reinterpret_cast<decltype(api.name)>(dlsym(library, #name)); \
  if (api.name == nullptr) return false;
  BRISAQUE_DBUS_FUNCTIONS(BRISAQUE_DBUS_LOAD)
#undef BRISAQUE_DBUS_LOAD
  return true;
}

// A session bus is there to ask, without connecting: its address is given, or the user's
// runtime folder holds its socket.
bool SessionBusKnown() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  struct stat info {};
  return stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

void Stop() {
  if (watchedFd >= 0) Fl::remove_fd(watchedFd);
  watchedFd = -1;
  if (connection != nullptr) {
    api.dbus_connection_close(connection);
    api.dbus_connection_unref(connection);
  }
  connection = nullptr;
}

void Enable() {
  // The bridge keeps its own connections; this one has nothing more to say.
  Stop();
  std::function<void()> run = std::move(onEnabled);
  onEnabled = nullptr;
  if (run) run();
}

// A boolean inside the variant the iterator is on.
bool VariantIsTrue(DBusMessageIter* variant) {
  if (api.dbus_message_iter_get_arg_type(variant) != DBUS_TYPE_VARIANT) return false;
  DBusMessageIter value;
  api.dbus_message_iter_recurse(variant, &value);
  if (api.dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_BOOLEAN) return false;
  dbus_bool_t b = 0;
  api.dbus_message_iter_get_basic(&value, &b);
  return b != 0;
}

// The answer to one Get.
bool ReplySaysEnabled(DBusMessage* reply) {
  DBusMessageIter it;
  return api.dbus_message_iter_init(reply, &it) && VariantIsTrue(&it);
}

// PropertiesChanged (s a{sv} as): true when either switch turned on.
bool ChangeSaysEnabled(DBusMessage* signal) {
  DBusMessageIter it;
  if (!api.dbus_message_iter_init(signal, &it)) return false;
  if (api.dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_STRING) return false;
  const char* interface = nullptr;
  api.dbus_message_iter_get_basic(&it, &interface);
  if (interface == nullptr || std::string(interface) != StatusInterface) return false;
  if (!api.dbus_message_iter_next(&it) ||
      api.dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_ARRAY) {
    return false;
  }
  DBusMessageIter entries;
  api.dbus_message_iter_recurse(&it, &entries);
  while (api.dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY) {
    DBusMessageIter entry;
    api.dbus_message_iter_recurse(&entries, &entry);
    const char* key = nullptr;
    if (api.dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_STRING) {
      api.dbus_message_iter_get_basic(&entry, &key);
      const std::string name = key != nullptr ? key : "";
      if ((name == "IsEnabled" || name == "ScreenReaderEnabled") &&
          api.dbus_message_iter_next(&entry) && VariantIsTrue(&entry)) {
        return true;
      }
    }
    api.dbus_message_iter_next(&entries);
  }
  return false;
}

void Readable(int, void*) {
  if (connection == nullptr) return;
  // Reads what has come without blocking; a closed bus ends the watch, not the game.
  api.dbus_connection_read_write(connection, 0);
  bool enable = false;
  while (DBusMessage* message = api.dbus_connection_pop_message(connection)) {
    const int type = api.dbus_message_get_type(message);
    if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN) {
      enable = enable || ReplySaysEnabled(message);
    } else if (type == DBUS_MESSAGE_TYPE_SIGNAL &&
               api.dbus_message_is_signal(message, PropertiesInterface, "PropertiesChanged")) {
      const char* path = api.dbus_message_get_path(message);
      enable = enable ||
               (path != nullptr && std::string(path) == StatusPath && ChangeSaysEnabled(message));
    }
    api.dbus_message_unref(message);
  }
  if (enable) {
    Enable();
  } else if (!api.dbus_connection_get_is_connected(connection)) {
    Stop();
  }
}

void AskProperty(const char* property) {
  DBusMessage* call =
      api.dbus_message_new_method_call(StatusService, StatusPath, PropertiesInterface, "Get");
  if (call == nullptr) return;
  api.dbus_message_append_args(call, DBUS_TYPE_STRING, &StatusInterface, DBUS_TYPE_STRING,
                               &property, DBUS_TYPE_INVALID);
  api.dbus_connection_send(connection, call, nullptr);
  api.dbus_message_unref(call);
}

void Start(void*) {
  if (!LoadDbus()) return;
  DBusError error;
  api.dbus_error_init(&error);
  connection = api.dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  api.dbus_error_free(&error);
  if (connection == nullptr) return;
  api.dbus_connection_set_exit_on_disconnect(connection, 0);
  int fd = -1;
  if (!api.dbus_connection_get_unix_fd(connection, &fd) || fd < 0) {
    Stop();
    return;
  }
  // Sent without waiting for the answers: they are read as they come, like any event.
  api.dbus_bus_add_match(connection,
                         "type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
                         "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'",
                         nullptr);
  AskProperty("IsEnabled");
  AskProperty("ScreenReaderEnabled");
  api.dbus_connection_flush(connection);
  watchedFd = fd;
  Fl::add_fd(fd, FL_READ, Readable, nullptr);
  // Answers may already be in the connection's buffer, where select cannot see them.
  Readable(fd, nullptr);
}

}  // namespace

void WatchAccessibilityStatus(std::function<void()> enable) {
  const char* off = std::getenv("NO_AT_BRIDGE");
  if (off != nullptr && std::string(off) == "1") return;
  if (!SessionBusKnown()) return;
  onEnabled = std::move(enable);
  // After the window is on the screen: connecting waits for the bus, and a player's first look
  // at the game must not.
  Fl::add_timeout(0.0, Start);
}

}  // namespace forms::fltk::a11y
