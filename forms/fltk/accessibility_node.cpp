#include "forms/fltk/accessibility_node.h"

#include <FL/Fl.H>

#include <algorithm>
#include <memory>
#include <string_view>

namespace forms::fltk::a11y {

namespace {

struct NodeObject {
  AtkObject parent;
  Node* node;
};

Node* NodeOf(gpointer object) {
  return object != nullptr ? static_cast<NodeObject*>(object)->node : nullptr;
}

const AtkApi& Api() {
  return Atk();
}

// ---- AtkObject ---------------------------------------------------------------------------

gint NChildren(AtkObject* object) {
  Node* node = NodeOf(object);
  return node != nullptr ? static_cast<gint>(node->Children().size()) : 0;
}

AtkObject* RefChild(AtkObject* object, gint i) {
  Node* node = NodeOf(object);
  if (node == nullptr || i < 0 || static_cast<std::size_t>(i) >= node->Children().size())
    return nullptr;
  return static_cast<AtkObject*>(
      (Api().g_object_ref)(node->Children()[static_cast<std::size_t>(i)]->Object()));
}

gint IndexInParent(AtkObject* object) {
  Node* node = NodeOf(object);
  if (node == nullptr || node->Parent() == nullptr) return -1;
  const auto& siblings = node->Parent()->Children();
  const auto at = std::find(siblings.begin(), siblings.end(), node);
  return at == siblings.end() ? -1 : static_cast<gint>(at - siblings.begin());
}

AtkStateSet* RefStateSet(AtkObject* object) {
  const AtkApi& api = Api();
  AtkStateSet* set = api.atk_state_set_new();
  Node* node = NodeOf(object);
  if (node == nullptr) {
    api.atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  const Node::States& s = node->GetStates();
  if (s.showing) {
    api.atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    api.atk_state_set_add_state(set, ATK_STATE_SHOWING);
  }
  if (s.enabled) {
    api.atk_state_set_add_state(set, ATK_STATE_ENABLED);
    api.atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
  }
  if (s.focusable) api.atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
  if (s.focused) api.atk_state_set_add_state(set, ATK_STATE_FOCUSED);
  if (s.active) api.atk_state_set_add_state(set, ATK_STATE_ACTIVE);
  if (s.multiLine) api.atk_state_set_add_state(set, ATK_STATE_MULTI_LINE);
  if (s.readOnly) api.atk_state_set_add_state(set, ATK_STATE_READ_ONLY);
  return set;
}

AtkAttributeSet* Attributes(AtkObject* object) {
  Node* node = NodeOf(object);
  if (node == nullptr || node->RoleDescription.empty()) return nullptr;
  const AtkApi& api = Api();
  auto* attribute = static_cast<AtkAttribute*>(api.g_malloc(sizeof(AtkAttribute)));
  attribute->name = api.g_strdup("roledescription");
  attribute->value = api.g_strdup(node->RoleDescription.c_str());
  return api.g_slist_prepend(nullptr, attribute);
}

void ObjectClassInit(gpointer klass, gpointer) {
  auto* objectClass = static_cast<AtkObjectClass*>(klass);
  objectClass->get_attributes = Attributes;
  objectClass->get_n_children = NChildren;
  objectClass->ref_child = RefChild;
  objectClass->get_index_in_parent = IndexInParent;
  objectClass->ref_state_set = RefStateSet;
}

// ---- AtkComponent ------------------------------------------------------------------------

Rect ExtentsOf(const Node* node) {
  return node != nullptr && node->Extents ? node->Extents() : Rect{};
}

void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                AtkCoordType type) {
  const Node* node = NodeOf(component);
  Rect r = ExtentsOf(node);
  const Node* origin = nullptr;
  if (type == ATK_XY_WINDOW) {
    // The window is the ancestor just below the application.
    origin = node;
    while (origin != nullptr && origin->Parent() != nullptr &&
           origin->Parent()->Parent() != nullptr) {
      origin = origin->Parent();
    }
  } else if (type == ATK_XY_PARENT && node != nullptr) {
    origin = node->Parent();
  }
  if (origin != nullptr && origin != node) {
    const Rect o = ExtentsOf(origin);
    r.left -= o.left;
    r.top -= o.top;
  } else if (type == ATK_XY_WINDOW) {
    r.left = 0;
    r.top = 0;
  }
  if (x != nullptr) *x = r.left;
  if (y != nullptr) *y = r.top;
  if (width != nullptr) *width = r.width;
  if (height != nullptr) *height = r.height;
}

void ComponentInit(gpointer iface, gpointer) {
  static_cast<AtkComponentIface*>(iface)->get_extents = GetExtents;
}

// ---- AtkAction ---------------------------------------------------------------------------

const Node::Action* ActionOf(AtkAction* action, gint i) {
  Node* node = NodeOf(action);
  if (node == nullptr || i < 0 || static_cast<std::size_t>(i) >= node->Actions.size())
    return nullptr;
  return &node->Actions[static_cast<std::size_t>(i)];
}

void RunLater(void* data) {
  std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(data));
  if (*run) (*run)();
}

gboolean DoAction(AtkAction* action, gint i) {
  const Node::Action* a = ActionOf(action, i);
  if (a == nullptr || !a->run) return FALSE;
  // Run from the game's own loop once the reader has its answer: an action may open a modal
  // dialog, whose loop must serve the bus that asked.
  Fl::add_timeout(0.0, RunLater, new std::function<void()>(a->run));
  return TRUE;
}

gint NActions(AtkAction* action) {
  Node* node = NodeOf(action);
  return node != nullptr ? static_cast<gint>(node->Actions.size()) : 0;
}

const gchar* ActionName(AtkAction* action, gint i) {
  const Node::Action* a = ActionOf(action, i);
  return a != nullptr ? a->name.c_str() : nullptr;
}

void ActionInit(gpointer iface, gpointer) {
  auto* a = static_cast<AtkActionIface*>(iface);
  a->do_action = DoAction;
  a->get_n_actions = NActions;
  a->get_name = ActionName;
  a->get_localized_name = ActionName;
}

// ---- AtkText -----------------------------------------------------------------------------

// A text as characters: the byte where each one starts, and the end.
struct Characters {
  std::string text;
  std::vector<std::size_t> starts;

  explicit Characters(std::string t) : text(std::move(t)) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
  }
  int Count() const { return static_cast<int>(starts.size()); }
  std::size_t Byte(int offset) const {
    if (offset <= 0) return 0;
    if (offset >= Count()) return text.size();
    return starts[static_cast<std::size_t>(offset)];
  }
  char At(int offset) const { return text[Byte(offset)]; }
  gchar* Copy(int start, int end) const {
    const std::size_t from = Byte(start), to = Byte(end);
    return Api().g_strndup(text.data() + from, to > from ? to - from : 0);
  }
};

Characters TextOf(AtkText* text) {
  Node* node = NodeOf(text);
  return Characters(node != nullptr && node->Text ? node->Text() : std::string());
}

int Clamp(int offset, const Characters& c) {
  return std::clamp(offset, 0, c.Count());
}

gchar* GetText(AtkText* text, gint start, gint end) {
  const Characters c = TextOf(text);
  if (end < 0) end = c.Count();
  return c.Copy(Clamp(start, c), Clamp(end, c));
}

gint CharacterCount(AtkText* text) {
  return TextOf(text).Count();
}

gunichar CharacterAt(AtkText* text, gint offset) {
  const Characters c = TextOf(text);
  if (offset < 0 || offset >= c.Count()) return 0;
  // Decoded by hand: the game's texts are UTF-8 and short.
  const std::size_t b = c.Byte(offset);
  const auto* s = reinterpret_cast<const unsigned char*>(c.text.data() + b);
  const std::size_t left = c.text.size() - b;
  if (s[0] < 0x80) return s[0];
  if ((s[0] & 0xE0) == 0xC0 && left >= 2) return ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
  if ((s[0] & 0xF0) == 0xE0 && left >= 3) {
    return ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
  }
  if (left >= 4) {
    return ((s[0] & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
  }
  return 0;
}

gint CaretOffset(AtkText* text) {
  Node* node = NodeOf(text);
  return node != nullptr && node->Caret ? node->Caret() : 0;
}

gboolean SetCaretOffset(AtkText* text, gint offset) {
  Node* node = NodeOf(text);
  if (node == nullptr || !node->SetCaret) return FALSE;
  node->SetCaret(offset);
  return TRUE;
}

bool IsSpace(char ch) {
  return ch == ' ' || ch == '\n' || ch == '\t';
}

// The piece of `granularity` around `offset`: a character, a word with the spaces after it, or a
// line with its line break.
void PieceAt(const Characters& c, int offset, AtkTextGranularity granularity, int* start,
             int* end) {
  const int n = c.Count();
  offset = Clamp(offset, c);
  int s = offset, e = offset;
  switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR:
      e = std::min(offset + 1, n);
      break;
    case ATK_TEXT_GRANULARITY_WORD:
      while (s > 0 && IsSpace(c.At(s - 1)) && s == offset) --s;
      while (s > 0 && !IsSpace(c.At(s - 1))) --s;
      while (e < n && !IsSpace(c.At(e))) ++e;
      while (e < n && c.At(e) == ' ') ++e;
      break;
    default:
      // Lines, and the sentences and paragraphs the rules box holds one to a line.
      while (s > 0 && c.At(s - 1) != '\n') --s;
      while (e < n && c.At(e) != '\n') ++e;
      if (e < n) ++e;
      break;
  }
  *start = s;
  *end = e;
}

gchar* StringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start,
                      gint* end) {
  const Characters c = TextOf(text);
  int s = 0, e = 0;
  PieceAt(c, offset, granularity, &s, &e);
  if (start != nullptr) *start = s;
  if (end != nullptr) *end = e;
  return c.Copy(s, e);
}

AtkTextGranularity GranularityOf(AtkTextBoundary boundary) {
  switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR:
      return ATK_TEXT_GRANULARITY_CHAR;
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END:
      return ATK_TEXT_GRANULARITY_WORD;
    default:
      return ATK_TEXT_GRANULARITY_LINE;
  }
}

gchar* TextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
  return StringAtOffset(text, offset, GranularityOf(boundary), start, end);
}

gint NSelections(AtkText*) {
  return 0;
}

AtkAttributeSet* RunAttributes(AtkText* text, gint, gint* start, gint* end) {
  if (start != nullptr) *start = 0;
  if (end != nullptr) *end = TextOf(text).Count();
  return nullptr;
}

void TextInit(gpointer iface, gpointer) {
  auto* t = static_cast<AtkTextIface*>(iface);
  t->get_text = GetText;
  t->get_character_count = CharacterCount;
  t->get_character_at_offset = CharacterAt;
  t->get_caret_offset = CaretOffset;
  t->set_caret_offset = SetCaretOffset;
  t->get_string_at_offset = StringAtOffset;
  t->get_text_at_offset = TextAtOffset;
  t->get_n_selections = NSelections;
  t->get_run_attributes = RunAttributes;
}

// AtkWindow has only signals.
void WindowInit(gpointer, gpointer) {}

// ---- Types -------------------------------------------------------------------------------

GType Register(GType parent, const char* name, GClassInitFunc classInit) {
  GTypeInfo info{};
  info.class_size = sizeof(AtkObjectClass);
  info.class_init = classInit;
  info.instance_size = sizeof(NodeObject);
  return Api().g_type_register_static(parent, name, &info, static_cast<GTypeFlags>(0));
}

void AddInterface(GType type, GType iface, GInterfaceInitFunc init) {
  GInterfaceInfo info{init, nullptr, nullptr};
  Api().g_type_add_interface_static(type, iface, &info);
}

GType TypeFor(NodeKind kind) {
  const AtkApi& api = Api();
  static GType base = 0, action = 0, text = 0, window = 0;
  if (base == 0) {
    base = Register(api.atk_object_get_type(), "BrisaqueAccessible", ObjectClassInit);
    AddInterface(base, api.atk_component_get_type(), ComponentInit);
    action = Register(base, "BrisaqueAccessibleAction", nullptr);
    AddInterface(action, api.atk_action_get_type(), ActionInit);
    text = Register(base, "BrisaqueAccessibleText", nullptr);
    AddInterface(text, api.atk_text_get_type(), TextInit);
    window = Register(base, "BrisaqueAccessibleWindow", nullptr);
    AddInterface(window, api.atk_window_get_type(), WindowInit);
  }
  switch (kind) {
    case NodeKind::Action:
      return action;
    case NodeKind::Text:
      return text;
    case NodeKind::Window:
      return window;
    default:
      return base;
  }
}

// ---- AtkUtil: the root, and the bridge's listeners as signal emission hooks -------------

AtkObject* root = nullptr;

AtkObject* GetRoot() {
  return root;
}
const gchar* ToolkitName() {
  return "brisaque-forms";
}
const gchar* ToolkitVersion() {
  return "1.0";
}

struct Listener {
  guint signal;
  gulong hook;
};
std::vector<Listener> listeners;

// "Toolkit:Type:signal" as the bridge names them.
guint AddGlobalListener(GSignalEmissionHook listener, const gchar* eventType) {
  const AtkApi& api = Api();
  gchar** parts = api.g_strsplit(eventType, ":", 3);
  guint id = 0;
  if (parts[0] != nullptr && parts[1] != nullptr && parts[2] != nullptr) {
    const GType type = api.g_type_from_name(parts[1]);
    if (type != 0) {
      if (api.g_type_fundamental(type) == G_TYPE_INTERFACE) {
        api.g_type_default_interface_ref(type);
      } else {
        api.g_type_class_ref(type);
      }
      const guint signal = api.g_signal_lookup(parts[2], type);
      if (signal != 0) {
        const gulong hook = api.g_signal_add_emission_hook(signal, 0, listener, nullptr, nullptr);
        listeners.push_back({signal, hook});
        id = static_cast<guint>(listeners.size());
      }
    }
  }
  api.g_strfreev(parts);
  return id;
}

void RemoveGlobalListener(guint id) {
  if (id == 0 || id > listeners.size()) return;
  Listener& l = listeners[id - 1];
  if (l.hook != 0) Api().g_signal_remove_emission_hook(l.signal, l.hook);
  l.hook = 0;
}

}  // namespace

Node::Node(NodeKind kind, AtkRole role) {
  const AtkApi& api = Api();
  object_ = static_cast<AtkObject*>(api.g_object_new(TypeFor(kind), nullptr));
  reinterpret_cast<NodeObject*>(object_)->node = this;
  api.atk_object_set_role(object_, role);
}

Node::~Node() {
  reinterpret_cast<NodeObject*>(object_)->node = nullptr;
  (Api().g_object_unref)(object_);
}

void Node::SetChildren(std::vector<Node*> children) {
  const AtkApi& api = Api();
  std::vector<Node*> old = std::move(children_);
  // Gone first, at their old places, then the new ones at theirs.
  children_ = old;
  for (std::size_t i = old.size(); i-- > 0;) {
    Node* child = old[i];
    if (std::find(children.begin(), children.end(), child) != children.end()) continue;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    api.g_signal_emit_by_name(object_, "children-changed::remove", static_cast<guint>(i),
                              child->Object());
    child->parent_ = nullptr;
  }
  children_ = children;
  for (std::size_t i = 0; i < children.size(); ++i) {
    Node* child = children[i];
    if (std::find(old.begin(), old.end(), child) != old.end()) continue;
    child->parent_ = this;
    api.atk_object_set_parent(child->Object(), object_);
    api.g_signal_emit_by_name(object_, "children-changed::add", static_cast<guint>(i),
                              child->Object());
  }
  for (Node* child : children) {
    if (child->parent_ != this) {
      child->parent_ = this;
      api.atk_object_set_parent(child->Object(), object_);
    }
  }
}

void Node::SetName(const std::string& name) {
  if (name == name_ && object_->name != nullptr) return;
  name_ = name;
  Api().atk_object_set_name(object_, name.c_str());
}

void Node::SetDescription(const std::string& description) {
  if (description == description_ && object_->description != nullptr) return;
  description_ = description;
  Api().atk_object_set_description(object_, description.c_str());
}

void Node::SetStates(const States& s) {
  const AtkApi& api = Api();
  const States old = states_;
  states_ = s;
  auto raise = [&](bool was, bool is, AtkStateType type) {
    if (was != is) api.atk_object_notify_state_change(object_, type, is ? TRUE : FALSE);
  };
  raise(old.showing, s.showing, ATK_STATE_SHOWING);
  raise(old.showing, s.showing, ATK_STATE_VISIBLE);
  raise(old.enabled, s.enabled, ATK_STATE_ENABLED);
  raise(old.enabled, s.enabled, ATK_STATE_SENSITIVE);
  raise(old.focusable, s.focusable, ATK_STATE_FOCUSABLE);
  raise(old.active, s.active, ATK_STATE_ACTIVE);
  raise(old.focused, s.focused, ATK_STATE_FOCUSED);
}

void InstallRoot(Node& application) {
  const AtkApi& api = Api();
  root = application.Object();
  auto* util = static_cast<AtkUtilClass*>(api.g_type_class_ref(api.atk_util_get_type()));
  util->get_root = GetRoot;
  util->get_toolkit_name = ToolkitName;
  util->get_toolkit_version = ToolkitVersion;
  util->add_global_event_listener = AddGlobalListener;
  util->remove_global_event_listener = RemoveGlobalListener;
  // The bridge looks the interfaces' signals up by type name: make sure they exist.
  TypeFor(NodeKind::Plain);
}

}  // namespace forms::fltk::a11y
