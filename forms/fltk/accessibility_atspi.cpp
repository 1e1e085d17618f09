/*
 * Serves the AT-SPI protocol over D-Bus for a tree of Node objects, with one Server holding the
 * connection and the registry's state. ServeAtspi opens the bus. When the bus is ready, it watches
 * the registry's name and calls Socket.Embed, whose reply records the desktop's reference and
 * turns events on. Incoming method calls pass from Heard to Called, which maps the path to a node,
 * or answers the cache path. Called then tries each interface handler in a fixed order until one
 * answers. Handlers fill an Answer whose signature stays "-" when they have already sent an error
 * themselves.
 */
#include "forms/fltk/accessibility_atspi.h"

#include "forms/fltk/accessibility_bus.h"
#include "forms/fltk/accessibility_dbus.h"
#include "forms/fltk/accessibility_text.h"

#include <FL/Fl.H>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace forms::fltk::a11y {

namespace {

using dbus::Message;
using dbus::Reader;
using dbus::Writer;

constexpr std::string_view RootPath = "/org/a11y/atspi/accessible/root";
constexpr std::string_view ObjectPrefix = "/org/a11y/atspi/accessible/";
constexpr std::string_view NullPath = "/org/a11y/atspi/null";
constexpr std::string_view CachePath = "/org/a11y/atspi/cache";
constexpr const char* RegistryService = "org.a11y.atspi.Registry";

constexpr std::string_view AccessibleInterface = "org.a11y.atspi.Accessible";
constexpr std::string_view ComponentInterface = "org.a11y.atspi.Component";
constexpr std::string_view ActionInterface = "org.a11y.atspi.Action";
constexpr std::string_view TextInterface = "org.a11y.atspi.Text";
constexpr std::string_view ApplicationInterface = "org.a11y.atspi.Application";
constexpr std::string_view CacheInterface = "org.a11y.atspi.Cache";
constexpr std::string_view PropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr std::string_view IntrospectableInterface = "org.freedesktop.DBus.Introspectable";
constexpr std::string_view PeerInterface = "org.freedesktop.DBus.Peer";
constexpr const char* ObjectEvents = "org.a11y.atspi.Event.Object";
constexpr const char* WindowEvents = "org.a11y.atspi.Event.Window";

constexpr const char* ToolkitName = "brisaque-forms";
constexpr const char* ToolkitVersion = "1.0";
constexpr const char* AtspiVersion = "2.1";

// AT-SPI's numbers for what the protocol passes as numbers.
enum State : unsigned {
  // Each value is a bit position in the two-word set that StateSet writes. ReadOnly, at 43, lands
  // in the second word.
  StateActive = 1,
  StateDefunct = 6,
  StateEnabled = 8,
  StateFocusable = 11,
  StateFocused = 12,
  StateMultiLine = 17,
  StateSensitive = 24,
  StateShowing = 25,
  StateVisible = 30,
  StateReadOnly = 43,
};
// These are the frames ExtentsIn understands. Any other value leaves the extents in screen
// coordinates.
enum Coordinates : std::uint32_t {
  ScreenCoordinates = 0,
  WindowCoordinates = 1,
  ParentCoordinates = 2
};
// GetLayer returns these values: windows get the window layer, and every other node gets the
// widget layer.
enum Layer : std::uint32_t { WidgetLayer = 3, WindowLayer = 7 };

struct Server {
  BusConnection bus;
  Node* application = nullptr;
  // desktopPath is the null path until an Embed reply gives the desktop's reference, and ParentRef
  // reports the application's parent from these two fields.
  std::string desktopName, desktopPath{NullPath};
  // Set by the registry through Properties.Set and reported as Application.Id.
  std::int32_t id = 0;
  // Set when the registry's name loses its owner; a new owner then triggers Embed again.
  bool registryLost = false;
  // Until a registry has the application, no reader can know its objects: their events would
  // be for nobody.
  bool embedded = false;
  // Run after every successful Embed reply, including those that follow a lost registry.
  std::function<void()> registered;
};

// Made once, never freed: nodes raise events until the very end of the run.
Server* server = nullptr;

// Every event goes through this check, so nothing is emitted before an Embed reply or after the
// bus closes.
bool Serving() {
  return server != nullptr && server->embedded && server->bus.IsOpen();
}

std::string PathOf(const Node& node) {
  if (&node == server->application) return std::string(RootPath);
  return std::string(ObjectPrefix) + std::to_string(node.Id());
}

// Only the root path and the object prefix followed by decimal digits are accepted. For example,
// the prefix followed by "42" gives Node::Find(42), and leading zeros are allowed.
Node* NodeAt(std::string_view path) {
  if (path == RootPath) return server->application;
  if (path.substr(0, ObjectPrefix.size()) != ObjectPrefix) return nullptr;
  path.remove_prefix(ObjectPrefix.size());
  // At most nine digits keep the running value below the uint32 limit: 999999999 fits, and the
  // loop cannot overflow.
  if (path.empty() || path.size() > 9) return nullptr;
  std::uint32_t id = 0;
  for (char c : path) {
    if (c < '0' || c > '9') return nullptr;
    id = id * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return Node::Find(id);
}

// An object's reference on the bus: its connection's name and its path.
void Ref(Writer& w, const Node* node) {
  w.BeginStruct();
  w.String(server->bus.UniqueName());
  // A null node is written as the null path, which is how readers are told there is no object, for
  // instance for an out-of-range child index.
  w.ObjectPath(node != nullptr ? PathOf(*node) : std::string(NullPath));
}

void ParentRef(Writer& w, const Node& node) {
  // The application's parent is the desktop named by the Embed reply, not a node of the tree.
  if (&node == server->application) {
    w.BeginStruct();
    w.String(server->desktopName);
    w.ObjectPath(server->desktopPath);
    return;
  }
  Ref(w, node.Parent());
}

// Returns -1 both for a parent-less node and for one its parent does not list. The search is a
// linear scan of the siblings.
int IndexInParent(const Node& node) {
  if (node.Parent() == nullptr) return -1;
  const auto& siblings = node.Parent()->Children();
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i] == &node) return static_cast<int>(i);
  }
  return -1;
}

void StateSet(Writer& w, const Node* node) {
  std::uint64_t bits = 0;
  auto set = [&bits](unsigned state) { bits |= std::uint64_t{1} << state; };
  // A node that is gone shows only the defunct bit, 1 << 6.
  if (node == nullptr) {
    set(StateDefunct);
  } else {
    const Node::States& s = node->GetStates();
    if (s.showing) {
      set(StateVisible);
      set(StateShowing);
    }
    if (s.enabled) {
      set(StateEnabled);
      set(StateSensitive);
    }
    if (s.focusable) set(StateFocusable);
    if (s.focused) set(StateFocused);
    if (s.active) set(StateActive);
    if (s.multiLine) set(StateMultiLine);
    if (s.readOnly) set(StateReadOnly);
  }
  // The low word goes first. A node that is both showing and enabled sets bits 8, 24, 25 and 30,
  // all in the first word.
  const auto mark = w.BeginArray('u');
  w.Uint32(static_cast<std::uint32_t>(bits));
  w.Uint32(static_cast<std::uint32_t>(bits >> 32));
  w.EndArray(mark);
}

// Every node offers Accessible and Component. Called uses this list to decide which handlers may
// answer a call on the node, and the same list feeds GetInterfaces, Introspect and the cache.
std::vector<std::string_view> Interfaces(const Node& node) {
  std::vector<std::string_view> list{AccessibleInterface, ComponentInterface};
  if (node.Kind() == NodeKind::Action) list.push_back(ActionInterface);
  if (node.Kind() == NodeKind::Text) list.push_back(TextInterface);
  if (&node == server->application) list.push_back(ApplicationInterface);
  return list;
}

void InterfaceList(Writer& w, const Node& node) {
  const auto mark = w.BeginArray('s');
  for (std::string_view i : Interfaces(node)) w.String(i);
  w.EndArray(mark);
}

std::string Locale() {
  // Passing null only queries the locale. "C" stands in when nothing is set.
  const char* locale = std::setlocale(LC_MESSAGES, nullptr);
  return locale != nullptr ? locale : "C";
}

// ---- Geometry ------------------------------------------------------------------------------

Rect ScreenExtents(const Node* node) {
  // Gives an empty rectangle when there is no node or the node has no Extents function.
  return node != nullptr && node->Extents ? node->Extents() : Rect{};
}

Rect ExtentsIn(const Node& node, std::uint32_t coordinates) {
  Rect r = ScreenExtents(&node);
  const Node* origin = nullptr;
  if (coordinates == WindowCoordinates) {
    // The window is the ancestor just below the application.
    origin = &node;
    // Climbs until the parent's parent is null, stopping at the node just below the tree's root.
    while (origin != nullptr && origin->Parent() != nullptr &&
           origin->Parent()->Parent() != nullptr) {
      origin = origin->Parent();
    }
  } else if (coordinates == ParentCoordinates) {
    origin = node.Parent();
  }
  // A node that is its own window, or the application itself, lies at (0, 0) in window
  // coordinates. For example, a child at screen (130, 80) in a window at (100, 50) lies at (30,
  // 30).
  if (origin != nullptr && origin != &node) {
    const Rect o = ScreenExtents(origin);
    r.left -= o.left;
    r.top -= o.top;
  } else if (coordinates == WindowCoordinates) {
    r.left = 0;
    r.top = 0;
  }
  return r;
}

// Half-open: the right and bottom edges are outside.
bool Inside(const Rect& r, int x, int y) {
  return x >= r.left && y >= r.top && x < r.left + r.width && y < r.top + r.height;
}

// The deepest object under a point given in `coordinates` relative to `node`.
const Node* ObjectAt(const Node& node, int x, int y, std::uint32_t coordinates) {
  // Back to screen pixels, the one frame every object's extents share.
  const Rect here = ScreenExtents(&node);
  const Rect relative = ExtentsIn(node, coordinates);
  // The frame's origin on screen is here minus relative. A node at screen (100, 50) that lies at
  // (20, 10) in that frame puts point (5, 5) at screen (85, 45).
  const int sx = x + here.left - relative.left, sy = y + here.top - relative.top;
  const Node* found = nullptr;
  for (const Node* at = &node; at != nullptr;) {
    const Node* deeper = nullptr;
    // Among siblings containing the point, the last showing one listed wins. The search then
    // descends into it until no child contains the point.
    for (const Node* child : at->Children()) {
      if (child->GetStates().showing && Inside(ScreenExtents(child), sx, sy)) deeper = child;
    }
    if (deeper != nullptr) found = deeper;
    at = deeper;
  }
  // The node itself is never returned, so a point that none of its children contain yields the
  // null reference.
  return found;
}

void Box(Writer& w, const Rect& r) {
  w.Int32(r.left);
  w.Int32(r.top);
  w.Int32(r.width);
  w.Int32(r.height);
}

// ---- Answers -------------------------------------------------------------------------------

enum class Outcome { NotHere, Answered, BadArguments };

// Called presets signature to "-". A handler that answers replaces it, and one that fails the call
// itself leaves it as "-".
struct Answer {
  std::string signature;
  Writer body;
};

// The call's arguments, when they are of `signature`.
bool Arguments(const Message& m, std::string_view signature) {
  // An exact match of the whole signature, so extra arguments are rejected as well as missing
  // ones.
  return m.signature == signature;
}

void RunLater(void* data) {
  // Takes ownership of the function allocated in Action, so it is freed after running, even if it
  // is empty.
  std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(data));
  if (*run) (*run)();
}

Outcome Accessible(const Message& m, Node& node, Answer& a) {
  const std::string_view member = m.member;
  Reader r(m.body, m.little);
  Writer& w = a.body;
  if (member == "GetChildAtIndex") {
    if (!Arguments(m, "i")) return Outcome::BadArguments;
    const std::int32_t i = r.Int32();
    const auto& children = node.Children();
    a.signature = "(so)";
    // An out-of-range index answers with the null reference rather than an error.
    Ref(w, i >= 0 && static_cast<std::size_t>(i) < children.size()
               ? children[static_cast<std::size_t>(i)]
               : nullptr);
  } else if (member == "GetChildren") {
    a.signature = "a(so)";
    const auto mark = w.BeginArray('(');
    for (const Node* child : node.Children()) Ref(w, child);
    w.EndArray(mark);
  } else if (member == "GetIndexInParent") {
    a.signature = "i";
    w.Int32(IndexInParent(node));
  } else if (member == "GetRelationSet") {
    a.signature = "a(ua(so))";
    // The relation set is always an empty array.
    w.EndArray(w.BeginArray('('));
  } else if (member == "GetRole") {
    a.signature = "u";
    w.Uint32(static_cast<std::uint32_t>(node.GetRole()));
  } else if (member == "GetRoleName" || member == "GetLocalizedRoleName") {
    a.signature = "s";
    // The localized role name is the same unlocalized name.
    w.String(RoleName(node.GetRole()));
  } else if (member == "GetState") {
    a.signature = "au";
    StateSet(w, &node);
  } else if (member == "GetAttributes") {
    a.signature = "a{ss}";
    const auto mark = w.BeginArray('{');
    // The attribute dictionary is empty unless the node has a role description.
    if (!node.RoleDescription.empty()) {
      w.BeginStruct();
      w.String("roledescription");
      w.String(node.RoleDescription);
    }
    w.EndArray(mark);
  } else if (member == "GetApplication") {
    a.signature = "(so)";
    Ref(w, server->application);
  } else if (member == "GetInterfaces") {
    a.signature = "as";
    InterfaceList(w, node);
  } else {
    return Outcome::NotHere;
  }
  return Outcome::Answered;
}

Outcome Component(const Message& m, Node& node, Answer& a) {
  const std::string_view member = m.member;
  Reader r(m.body, m.little);
  Writer& w = a.body;
  if (member == "GetExtents") {
    if (!Arguments(m, "u")) return Outcome::BadArguments;
    a.signature = "(iiii)";
    w.BeginStruct();
    // The frame is taken from the call's argument; GetSize below ignores any frame, since a size
    // is the same in all of them.
    Box(w, ExtentsIn(node, r.Uint32()));
  } else if (member == "GetPosition") {
    if (!Arguments(m, "u")) return Outcome::BadArguments;
    const Rect e = ExtentsIn(node, r.Uint32());
    a.signature = "ii";
    w.Int32(e.left);
    w.Int32(e.top);
  } else if (member == "GetSize") {
    const Rect e = ScreenExtents(&node);
    a.signature = "ii";
    w.Int32(e.width);
    w.Int32(e.height);
  } else if (member == "Contains" || member == "GetAccessibleAtPoint") {
    // Contains and GetAccessibleAtPoint take the same arguments and share the frame conversion.
    if (!Arguments(m, "iiu")) return Outcome::BadArguments;
    const std::int32_t x = r.Int32(), y = r.Int32();
    const std::uint32_t coordinates = r.Uint32();
    if (member == "Contains") {
      a.signature = "b";
      w.Boolean(Inside(ExtentsIn(node, coordinates), x, y));
    } else {
      a.signature = "(so)";
      Ref(w, ObjectAt(node, x, y, coordinates));
    }
  } else if (member == "GetLayer") {
    a.signature = "u";
    w.Uint32(node.Kind() == NodeKind::Window ? WindowLayer : WidgetLayer);
  } else if (member == "GetMDIZOrder") {
    a.signature = "n";
    // Windows report z-order 0, and every other node -1.
    w.Int16(node.Kind() == NodeKind::Window ? 0 : -1);
  } else if (member == "GetAlpha") {
    a.signature = "d";
    w.Double(1.0);
  } else if (member == "GrabFocus" || member == "ScrollTo" || member == "ScrollToPoint" ||
             member == "SetExtents" || member == "SetPosition" || member == "SetSize") {
    // The game moves its focus and its windows itself.
    a.signature = "b";
    // These calls answer false and change nothing.
    w.Boolean(false);
  } else {
    return Outcome::NotHere;
  }
  return Outcome::Answered;
}

Outcome Action(const Message& m, Node& node, Answer& a) {
  const std::string_view member = m.member;
  Reader r(m.body, m.little);
  Writer& w = a.body;
  // Returns null for any index outside Actions, so each member below can treat a bad index as "no
  // action".
  auto at = [&](std::int32_t i) -> const Node::Action* {
    return i >= 0 && static_cast<std::size_t>(i) < node.Actions.size()
               ? &node.Actions[static_cast<std::size_t>(i)]
               : nullptr;
  };
  if (member == "GetActions") {
    a.signature = "a(sss)";
    const auto mark = w.BeginArray('(');
    for (const Node::Action& action : node.Actions) {
      w.BeginStruct();
      w.String(action.name);
      // Each action's description and key binding are sent as empty strings.
      w.String("");
      w.String("");
    }
    w.EndArray(mark);
    return Outcome::Answered;
  }
  if (member != "GetName" && member != "GetLocalizedName" && member != "GetDescription" &&
      member != "GetKeyBinding" && member != "DoAction") {
    return Outcome::NotHere;
  }
  // Every remaining member takes a single action index.
  if (!Arguments(m, "i")) return Outcome::BadArguments;
  const Node::Action* action = at(r.Int32());
  if (member == "DoAction") {
    a.signature = "b";
    // The answer is false for an out-of-range index or an action with an empty function, and then
    // nothing is scheduled.
    const bool run = action != nullptr && action->run;
    // Run from the game's own loop once the reader has its answer: an action may open a modal
    // dialog, whose loop must serve the bus that asked.
    if (run) Fl::add_timeout(0.0, RunLater, new std::function<void()>(action->run));
    w.Boolean(run);
  } else {
    a.signature = "s";
    const bool named = member == "GetName" || member == "GetLocalizedName";
    // Only the name queries get text; GetDescription and GetKeyBinding always answer an empty
    // string.
    w.String(named && action != nullptr ? action->name : std::string());
  }
  return Outcome::Answered;
}

// Granularity 0 maps to a character and 1 to a word. Every larger value maps to a line.
Characters::Piece PieceOfGranularity(std::uint32_t granularity) {
  switch (granularity) {
    case 0:
      return Characters::Piece::Character;
    case 1:
      return Characters::Piece::Word;
    default:  // sentences and paragraphs: the rules hold one to a line
      return Characters::Piece::Line;
  }
}

// Boundary 0 maps to a character, and both 1 and 2 map to a word. Every larger value maps to a
// line.
Characters::Piece PieceOfBoundary(std::uint32_t boundary) {
  switch (boundary) {
    case 0:
      return Characters::Piece::Character;
    case 1:
    case 2:
      return Characters::Piece::Word;
    default:
      return Characters::Piece::Line;
  }
}

// Writes the copied text and then its start and end offsets, which matches the "sii" answers.
void Piece(Writer& w, const Characters& c, Characters::Range range) {
  w.String(c.Copy(range.start, range.end));
  w.Int32(range.start);
  w.Int32(range.end);
}

void NoAttributes(Writer& w) {
  w.EndArray(w.BeginArray('{'));
}

Outcome Text(const Message& m, Node& node, Answer& a) {
  const std::string_view member = m.member;
  Reader r(m.body, m.little);
  Writer& w = a.body;
  // The text is read afresh on each call; a node without a Text function has none.
  const Characters c(node.Text ? node.Text() : std::string());
  if (member == "GetText") {
    if (!Arguments(m, "ii")) return Outcome::BadArguments;
    const std::int32_t start = r.Int32();
    std::int32_t end = r.Int32();
    // A negative end means up to the end: GetText(2, -1) on five characters copies offsets 2 to 5.
    if (end < 0) end = c.Count();
    a.signature = "s";
    w.String(c.Copy(start, end));
  } else if (member == "GetStringAtOffset" || member == "GetTextAtOffset" ||
             member == "GetTextBeforeOffset" || member == "GetTextAfterOffset") {
    if (!Arguments(m, "iu")) return Outcome::BadArguments;
    const std::int32_t offset = r.Int32();
    const std::uint32_t kind = r.Uint32();
    a.signature = "sii";
    if (member == "GetStringAtOffset") {
      Piece(w, c, c.PieceAt(offset, PieceOfGranularity(kind)));
    } else if (member == "GetTextAtOffset") {
      Piece(w, c, c.PieceAt(offset, PieceOfBoundary(kind)));
    } else if (member == "GetTextBeforeOffset") {
      Piece(w, c, c.PieceBefore(offset, PieceOfBoundary(kind)));
    } else {
      Piece(w, c, c.PieceAfter(offset, PieceOfBoundary(kind)));
    }
  } else if (member == "SetCaretOffset") {
    if (!Arguments(m, "i")) return Outcome::BadArguments;
    const std::int32_t offset = r.Int32();
    a.signature = "b";
    // The offset is clamped into the text before it is set. The answer says only whether the node
    // can move its caret at all.
    if (node.SetCaret) node.SetCaret(c.Clamp(offset));
    w.Boolean(static_cast<bool>(node.SetCaret));
  } else if (member == "GetCharacterAtOffset") {
    if (!Arguments(m, "i")) return Outcome::BadArguments;
    a.signature = "i";
    w.Int32(static_cast<std::int32_t>(c.At(r.Int32())));
  } else if (member == "GetCharacterExtents" || member == "GetRangeExtents") {
    // Where each character is drawn is the widget's own business: the box is what is known.
    const bool range = member == "GetRangeExtents";
    if (!Arguments(m, range ? "iiu" : "iu")) return Outcome::BadArguments;
    // The offsets are read and discarded, leaving the frame argument to be read. Every character
    // and range gets the node's whole box.
    r.Int32();
    if (range) r.Int32();
    a.signature = "iiii";
    Box(w, ExtentsIn(node, r.Uint32()));
  } else if (member == "GetOffsetAtPoint") {
    if (!Arguments(m, "iiu")) return Outcome::BadArguments;
    a.signature = "i";
    // The answer is always -1, since no offset is known for a point.
    w.Int32(-1);
  } else if (member == "GetNSelections") {
    a.signature = "i";
    w.Int32(0);
  } else if (member == "GetSelection") {
    if (!Arguments(m, "i")) return Outcome::BadArguments;
    a.signature = "ii";
    w.Int32(0);
    w.Int32(0);
  } else if (member == "AddSelection" || member == "RemoveSelection" || member == "SetSelection") {
    // Read-only text: nothing to select through the reader.
    a.signature = "b";
    w.Boolean(false);
  } else if (member == "GetAttributes" || member == "GetAttributeRun") {
    if (!Arguments(m, member == "GetAttributes" ? "i" : "ib")) return Outcome::BadArguments;
    a.signature = "a{ss}ii";
    NoAttributes(w);
    w.Int32(0);
    // The whole text is one run without attributes, from 0 to its character count.
    w.Int32(c.Count());
  } else if (member == "GetDefaultAttributes" || member == "GetDefaultAttributeSet") {
    a.signature = "a{ss}";
    NoAttributes(w);
  } else if (member == "GetAttributeValue") {
    a.signature = "s";
    w.String("");
  } else {
    return Outcome::NotHere;
  }
  return Outcome::Answered;
}

Outcome Application(const Message& m, Node&, Answer& a) {
  if (m.member == "GetLocale") {
    a.signature = "s";
    a.body.String(Locale());
  } else if (m.member == "GetApplicationBusAddress") {
    // No connection of its own for each reader: everything goes through the bus.
    a.signature = "s";
    // An empty address tells readers to stay on the shared bus.
    a.body.String("");
  } else {
    return Outcome::NotHere;
  }
  return Outcome::Answered;
}

// ---- Properties ----------------------------------------------------------------------------

const std::vector<std::string_view>& PropertyNames(std::string_view interface) {
  // These are the names GetAll walks. Each name listed here has a branch in Property, so adding
  // one needs a branch there too. Component lists none.
  static const std::vector<std::string_view> accessible{
      "Name", "Description", "Parent", "ChildCount", "Locale", "AccessibleId", "HelpText"};
  static const std::vector<std::string_view> action{"NActions"};
  static const std::vector<std::string_view> text{"CharacterCount", "CaretOffset"};
  static const std::vector<std::string_view> application{"ToolkitName", "Version", "AtspiVersion",
                                                         "Id"};
  static const std::vector<std::string_view> none;
  if (interface == AccessibleInterface) return accessible;
  if (interface == ActionInterface) return action;
  if (interface == TextInterface) return text;
  if (interface == ApplicationInterface) return application;
  return none;
}

bool Implements(const Node& node, std::string_view interface) {
  for (std::string_view i : Interfaces(node)) {
    if (i == interface) return true;
  }
  return false;
}

// The property as a variant; false when the object has no such property.
bool Property(Writer& w, const Node& node, std::string_view interface, std::string_view name) {
  // Nothing is written when the node lacks the interface, and the caller then reports the failure.
  if (!Implements(node, interface)) return false;
  auto text = [&w](std::string_view v) {
    w.Variant("s");
    w.String(v);
  };
  auto number = [&w](std::int32_t v) {
    w.Variant("i");
    w.Int32(v);
  };
  if (interface == AccessibleInterface) {
    if (name == "Name") {
      text(node.Name());
    } else if (name == "Description") {
      text(node.Description());
    } else if (name == "Parent") {
      w.Variant("(so)");
      ParentRef(w, node);
    } else if (name == "ChildCount") {
      number(static_cast<std::int32_t>(node.Children().size()));
    } else if (name == "Locale") {
      text(Locale());
    } else if (name == "AccessibleId" || name == "HelpText") {
      text("");
    } else {
      return false;
    }
  } else if (interface == ActionInterface && name == "NActions") {
    number(static_cast<std::int32_t>(node.Actions.size()));
  } else if (interface == TextInterface && name == "CharacterCount") {
    number(Characters(node.Text ? node.Text() : std::string()).Count());
  } else if (interface == TextInterface && name == "CaretOffset") {
    // Reports 0 when the node keeps no caret.
    number(node.Caret ? node.Caret() : 0);
  } else if (interface == ApplicationInterface) {
    if (name == "ToolkitName") {
      text(ToolkitName);
    } else if (name == "Version") {
      text(ToolkitVersion);
    } else if (name == "AtspiVersion") {
      text(AtspiVersion);
    } else if (name == "Id") {
      number(server->id);
    } else {
      return false;
    }
  } else {
    return false;
  }
  return true;
}

// Properties.Get, GetAll and Set; a failed one is answered with its error here, leaving the
// answer's signature as it was given ("-").
Outcome Properties(const Message& m, Node& node, Answer& a) {
  Reader r(m.body, m.little);
  BusConnection& bus = server->bus;
  if (m.member == "Get") {
    if (!Arguments(m, "ss")) return Outcome::BadArguments;
    const std::string_view interface = r.String(), name = r.String();
    if (Property(a.body, node, interface, name)) {
      a.signature = "v";
    } else {
      // The signature stays "-", so Called sends nothing after this error.
      bus.Fail(m, "org.freedesktop.DBus.Error.UnknownProperty",
               "No property " + std::string(name) + " in " + std::string(interface));
    }
  } else if (m.member == "GetAll") {
    if (!Arguments(m, "s")) return Outcome::BadArguments;
    const std::string_view interface = r.String();
    a.signature = "a{sv}";
    const auto mark = a.body.BeginArray('{');
    // An interface the node lacks gives an empty dictionary rather than an error.
    if (Implements(node, interface)) {
      for (std::string_view name : PropertyNames(interface)) {
        a.body.BeginStruct();
        a.body.String(name);
        Property(a.body, node, interface, name);
      }
    }
    a.body.EndArray(mark);
  } else if (m.member == "Set") {
    if (!Arguments(m, "ssv")) return Outcome::BadArguments;
    const std::string_view interface = r.String(), name = r.String();
    // Variant returns the value's signature; Id is accepted only as an int32.
    const std::string_view type = r.Variant();
    // The registry numbers the application as it takes it in; nothing else can be set.
    if (&node == server->application && interface == ApplicationInterface && name == "Id" &&
        type == "i") {
      server->id = r.Int32();
      // An empty signature makes the reply carry no body.
      a.signature = "";
    } else {
      bus.Fail(m, "org.freedesktop.DBus.Error.PropertyReadOnly",
               "Property " + std::string(name) + " cannot be set");
    }
  } else {
    return Outcome::NotHere;
  }
  return Outcome::Answered;
}

Outcome Introspectable(const Message& m, Node& node, Answer& a) {
  if (m.member != "Introspect") return Outcome::NotHere;
  std::string xml =
      "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\" "
      "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n";
  for (std::string_view i : Interfaces(node))
    xml += "  <interface name=\"" + std::string(i) + "\"/>\n";
  // Properties is listed for every node beside its own interfaces; Introspectable and Peer are not
  // listed.
  xml += "  <interface name=\"org.freedesktop.DBus.Properties\"/>\n</node>\n";
  a.signature = "s";
  a.body.String(xml);
  return Outcome::Answered;
}

Outcome Peer(const Message& m, Node&, Answer& a) {
  if (m.member != "Ping") return Outcome::NotHere;
  // Ping is answered with an empty reply.
  a.signature = "";
  return Outcome::Answered;
}

// ---- The cache: every object at once, for readers that ask for them so --------------------

void CacheItems(Writer& w, const Node& node) {
  // One struct per node, in the order of "a((so)(so)(so)iiassusau)": the node, the application,
  // the parent, the index, the child count, the interfaces, the name, the role, the description
  // and the states.
  w.BeginStruct();
  Ref(w, &node);
  Ref(w, server->application);
  ParentRef(w, node);
  w.Int32(IndexInParent(node));
  w.Int32(static_cast<std::int32_t>(node.Children().size()));
  InterfaceList(w, node);
  w.String(node.Name());
  w.Uint32(static_cast<std::uint32_t>(node.GetRole()));
  w.String(node.Description());
  StateSet(w, &node);
  // Children follow their parent depth first, so the whole tree goes in one reply.
  for (const Node* child : node.Children()) CacheItems(w, *child);
}

// ---- Calls ---------------------------------------------------------------------------------

void Called(const Message& m) {
  BusConnection& bus = server->bus;
  // The cache path is answered before any node lookup, since no node has that path.
  if (m.path == CachePath) {
    // A call that names no interface is accepted as a cache call too.
    if ((m.interface.empty() || m.interface == CacheInterface) && m.member == "GetItems") {
      Writer w;
      const auto mark = w.BeginArray('(');
      CacheItems(w, *server->application);
      w.EndArray(mark);
      bus.Return(m, "a((so)(so)(so)iiassusau)", std::move(w.bytes));
    } else {
      bus.Fail(m, "org.freedesktop.DBus.Error.UnknownMethod", "No such method " + m.member);
    }
    return;
  }
  Node* node = NodeAt(m.path);
  if (node == nullptr) {
    // An object that has gone: still answered, as defunct, for readers holding on to it.
    if (m.member == "GetState") {
      Writer w;
      StateSet(w, nullptr);
      bus.Return(m, "au", std::move(w.bytes));
    } else {
      bus.Fail(m, "org.freedesktop.DBus.Error.UnknownObject", "No such object " + m.path);
    }
    return;
  }
  using Handler = Outcome (*)(const Message&, Node&, Answer&);
  struct Served {
    std::string_view interface;
    Handler handler;
  };
  // Order decides which handler answers a call that names no interface. GetAttributes, for
  // instance, reaches Accessible before Text.
  const Served served[] = {
      {AccessibleInterface, Accessible},
      {ComponentInterface, Component},
      {ActionInterface, Action},
      {TextInterface, Text},
      {ApplicationInterface, Application},
      {PropertiesInterface, Properties},
      {IntrospectableInterface, Introspectable},
      {PeerInterface, Peer},
  };
  for (const Served& s : served) {
    if (!m.interface.empty() && m.interface != s.interface) continue;
    // Properties, Introspectable and Peer are served on every node; the other interfaces only on
    // nodes that list them.
    const bool own = s.interface == PropertiesInterface || s.interface == IntrospectableInterface ||
                     s.interface == PeerInterface || Implements(*node, s.interface);
    if (!own) continue;
    Answer a;
    a.signature = "-";
    switch (s.handler(m, *node, a)) {
      case Outcome::NotHere:
        // A handler that does not know the member passes the call to the next interface in the
        // table.
        continue;
      case Outcome::BadArguments:
        bus.Fail(m, "org.freedesktop.DBus.Error.InvalidArgs",
                 "Arguments of " + m.member + " are not " + m.signature);
        return;
      case Outcome::Answered:
        // An answer of "-" was failed by the handler itself.
        if (a.signature != "-") bus.Return(m, a.signature, std::move(a.body.bytes));
        return;
    }
  }
  // Reached when no matching interface knows the member, or when the named interface is not served
  // on this node.
  bus.Fail(m, "org.freedesktop.DBus.Error.UnknownMethod",
           "No method " + m.member + " in " +
               (m.interface.empty() ? "any interface" : m.interface) + " of " + m.path);
}

// Declared early because Heard re-embeds after the registry returns.
void Embed();

void Heard(const Message& m) {
  // Method calls are answered. Of the signals, only the registry's NameOwnerChanged is acted on.
  if (m.type == dbus::MethodCall) {
    Called(m);
    return;
  }
  // A registry that comes back after going away takes the application in again. (The first
  // one may only start on the application's own call, which it answers.)
  if (m.interface == "org.freedesktop.DBus" && m.member == "NameOwnerChanged" &&
      m.signature == "sss") {
    Reader r(m.body, m.little);
    const std::string_view name = r.String();
    r.String();
    const std::string_view owner = r.String();
    if (!r.Ok() || name != RegistryService) return;
    // An empty new owner means the registry went away; events stop only when the bus closes, not
    // here.
    if (owner.empty()) {
      server->registryLost = true;
    } else if (server->registryLost) {
      server->registryLost = false;
      Embed();
    }
  }
}

void Embed() {
  Writer w;
  Ref(w, server->application);
  server->bus.Call(RegistryService, RootPath, "org.a11y.atspi.Socket", "Embed", "(so)",
                   std::move(w.bytes), [](const Message& reply) {
                     // An error or an unexpected reply is ignored, so embedded keeps its former
                     // value and no callback runs.
                     if (reply.type != dbus::MethodReturn || reply.signature != "(so)") return;
                     Reader r(reply.body, reply.little);
                     r.BeginStruct();
                     const std::string_view name = r.String(), path = r.ObjectPath();
                     if (!r.Ok()) return;
                     server->desktopName = name;
                     server->desktopPath = path;
                     // From here Serving is true and events reach readers.
                     server->embedded = true;
                     if (server->registered) server->registered();
                   });
}

void Closed() {
  // Only a message is printed; Serving turns false because the bus reports it is closed.
  std::fprintf(stderr,
               "brisaque: the accessibility bus has gone; screen readers no longer see the game\n");
}

// ---- Events --------------------------------------------------------------------------------

// An event as the bridge of other toolkits sends it: detail, two numbers, one value, and
// properties (none).
template <class Value>
void Raise(const Node& node, const char* interface, const char* member, std::string_view detail,
           std::int32_t detail1, std::int32_t detail2, Value value) {
  if (!Serving()) return;
  Writer w;
  w.String(detail);
  w.Int32(detail1);
  w.Int32(detail2);
  // The caller's function writes the event's one variant value.
  value(w);
  // Every event carries an empty property dictionary.
  w.EndArray(w.BeginArray('{'));
  server->bus.Emit(PathOf(node), interface, member, "siiva{sv}", std::move(w.bytes));
}

void NoValue(Writer& w) {
  // Events with no value of their own carry an int32 0.
  w.Variant("i");
  w.Int32(0);
}

}  // namespace

bool ServeAtspi(const std::string& address, Node& application, std::function<void()> registered) {
  // A second call reuses the Server, replacing its application and callback.
  if (server == nullptr) server = new Server;
  server->application = &application;
  server->registered = std::move(registered);
  BusConnection& bus = server->bus;
  // When opening fails, no handlers are set and the caller gets false.
  if (!bus.Open(address)) return false;
  bus.OnMessage = Heard;
  bus.OnClosed = Closed;
  bus.OnReady = [] {
    // Without a unique name, Ref could not name the application, so nothing is started.
    if (server->bus.UniqueName().empty()) return;
    // Watches the registry's name so that a registry restart can be met by a new Embed.
    server->bus.Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                     "AddMatch", "s",
                     dbus::Strings({"type='signal',sender='org.freedesktop.DBus',"
                                    "interface='org.freedesktop.DBus',member='NameOwnerChanged',"
                                    "arg0='org.a11y.atspi.Registry'"}));
    Embed();
  };
  return true;
}

namespace events {

void Gone(const Node& node) {
  // The application is never announced as removed. Removals go out on the cache path, not the
  // node's own.
  if (!Serving() || &node == server->application) return;
  Writer w;
  Ref(w, &node);
  server->bus.Emit(CachePath, CacheInterface, "RemoveAccessible", "(so)", std::move(w.bytes));
}

void ChildrenChanged(const Node& parent, bool added, std::size_t index, const Node& child) {
  // The detail says add or remove, detail1 carries the child's index, and the value is the child's
  // reference.
  Raise(parent, ObjectEvents, "ChildrenChanged", added ? "add" : "remove",
        static_cast<std::int32_t>(index), 0, [&child](Writer& w) {
          w.Variant("(so)");
          Ref(w, &child);
        });
}

void NameChanged(const Node& node) {
  Raise(node, ObjectEvents, "PropertyChange", "accessible-name", 0, 0, [&node](Writer& w) {
    w.Variant("s");
    w.String(node.Name());
  });
}

void DescriptionChanged(const Node& node) {
  Raise(node, ObjectEvents, "PropertyChange", "accessible-description", 0, 0, [&node](Writer& w) {
    w.Variant("s");
    w.String(node.Description());
  });
}

void ParentChanged(const Node& node) {
  Raise(node, ObjectEvents, "PropertyChange", "accessible-parent", 0, 0, [&node](Writer& w) {
    w.Variant("(so)");
    ParentRef(w, node);
  });
}

void StateChanged(const Node& node, std::string_view state, bool on) {
  // detail1 is 1 when the state turns on and 0 when it turns off.
  Raise(node, ObjectEvents, "StateChanged", state, on ? 1 : 0, 0, NoValue);
}

void WindowActivated(const Node& window, bool active) {
  // The value carries the window's current name.
  Raise(window, WindowEvents, active ? "Activate" : "Deactivate", "", 0, 0, [&window](Writer& w) {
    w.Variant("s");
    w.String(window.Name());
  });
}

void CaretMoved(const Node& text, int offset) {
  // The new caret offset travels in detail1.
  Raise(text, ObjectEvents, "TextCaretMoved", "", offset, 0, NoValue);
}

}  // namespace events

}  // namespace forms::fltk::a11y
