/*
 * Implements the IAccessible objects handed to readers: a client object for the form window and
 * one object per accessible group, both deriving from AccessibleNode, which carries reference
 * counting, the IDispatch stubs and the answers neither object gives. Each method checks Form()
 * first and answers CO_E_OBJNOTCONNECTED when it is null. The client reads AccessibleForm::Parts
 * afresh for each call: texts are simple children answered here, while groups and native windows
 * are objects to which property questions are forwarded as CHILDID_SELF. Group items are simple
 * children with ids 1..count, and an item's default action runs its DoDefault.
 */
#include "forms/win32/accessible_objects.h"

#include <functional>
#include <iterator>
#include <optional>
#include <utility>

#include "forms/application.h"
#include "forms/win32/accessible_form.h"
#include "forms/win32/wide_text.h"

namespace forms::win32 {

namespace {

// A reader's failed call on an object whose window has gone.
constexpr HRESULT Gone = CO_E_OBJNOTCONNECTED;

// VARIANTs are cleared by hand: VariantInit would bring in a library the game does not load.
void SetEmpty(VARIANT* value) {
  *value = VARIANT{};
  // Zeroing the whole VARIANT first means a later change of vt leaves no stale number or pointer
  // in the union.
  value->vt = VT_EMPTY;
}

void SetLong(VARIANT* value, LONG number) {
  SetEmpty(value);
  value->vt = VT_I4;
  value->lVal = number;
}

// Takes over the caller's reference; an empty VARIANT for a null object.
void SetObject(VARIANT* value, IDispatch* object) {
  SetEmpty(value);
  if (object == nullptr) return;
  value->vt = VT_DISPATCH;
  value->pdispVal = object;
}

HRESULT SetText(const AccessibleForm& form, BSTR* out, const std::wstring& text) {
  *out = form.Runtime().Text(text);
  // An empty text gives a null BSTR and S_FALSE, the answer for no value.
  return *out != nullptr ? S_OK : S_FALSE;
}

HRESULT SetLocation(LONG* left, LONG* top, LONG* width, LONG* height, const RECT& r) {
  *left = r.left;
  *top = r.top;
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  return S_OK;
}

bool Contains(const Rect& r, POINT p) {
  return r.Contains(p.x, p.y);
}

// The next sibling for the directions that go forward, the previous one for those that go
// back; 0 for the others.
LONG Step(LONG direction) {
  switch (direction) {
    case NAVDIR_NEXT:
    case NAVDIR_DOWN:
    case NAVDIR_RIGHT:
      return 1;
    case NAVDIR_PREVIOUS:
    case NAVDIR_UP:
    case NAVDIR_LEFT:
      return -1;
    default:
      return 0;
  }
}

// Navigation among the simple or object children 1..count of an object: `childAt` gives the
// VARIANT for a child id.
template <class ChildAt>
HRESULT Navigate(LONG direction, LONG from, LONG count, VARIANT* end, ChildAt childAt) {
  // end is cleared first, so each S_FALSE leaves it empty.
  SetEmpty(end);
  LONG to = 0;
  // From the object itself only first and last child move; next or previous from it give 0 and so
  // S_FALSE.
  if (from == CHILDID_SELF) {
    if (direction == NAVDIR_FIRSTCHILD) to = 1;
    if (direction == NAVDIR_LASTCHILD) to = count;
  } else if (Step(direction) != 0) {
    to = from + Step(direction);
  }
  // Example: with 3 children, NAVDIR_NEXT from 3 gives 4 and S_FALSE; NAVDIR_FIRSTCHILD with 0
  // children gives 1 > 0 and S_FALSE.
  if (to < 1 || to > count) return S_FALSE;
  childAt(to, end);
  return S_OK;
}

// The client area: its children are the groups, the named texts and the native windows.
class ClientObject final : public AccessibleNode {
 public:
  using AccessibleNode::AccessibleNode;

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    *parent = nullptr;
    if (Form() == nullptr) return Gone;
    // The parent is the system's object for the window itself, and its result is returned as it
    // stands.
    return Form()->Runtime().AccessibleObjectFromWindow(
        Form()->Handle(), OBJID_WINDOW, __uuidof(IDispatch), reinterpret_cast<void**>(parent));
  }

  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    *count = 0;
    if (Form() == nullptr) return Gone;
    *count = static_cast<LONG>(Form()->Parts().size());
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    *object = nullptr;
    if (Form() == nullptr) return Gone;
    const LONG id = ChildId(child);
    // Announcements are simple children with no object, so S_FALSE with a null object.
    if (AccessibleForm::IsAnnouncement(id)) return S_FALSE;
    const auto part = PartOf(id);
    if (!part) return E_INVALIDARG;
    *object = ObjectOf(*part);
    // A text has no object either, so a valid text child also gives S_FALSE; so does a native
    // window whose object cannot be made.
    return *object != nullptr ? S_OK : S_FALSE;
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    *name = nullptr;
    return Answer(child, &IAccessible::get_accName, name, [&](LONG id, const Part* part) {
      if (id == CHILDID_SELF) {
        // A title longer than 255 characters is cut off, and the buffer stays null-terminated.
        wchar_t title[256] = {};
        GetWindowTextW(Form()->Handle(), title, static_cast<int>(std::size(title)));
        return SetText(*Form(), name, title);
      }
      // Inside Answer a null part with a nonzero id is always an announcement.
      if (part == nullptr) return SetText(*Form(), name, Form()->Announcement(id));
      return SetText(*Form(), name, AccessibleForm::TextName(*part->control));
    });
  }

  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    *description = nullptr;
    return Answer(child, &IAccessible::get_accDescription, description,
                  [](LONG, const Part*) { return S_FALSE; });
  }

  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    SetEmpty(role);
    return Answer(child, &IAccessible::get_accRole, role, [&](LONG id, const Part* part) {
      SetLong(role, id == CHILDID_SELF ? ROLE_SYSTEM_CLIENT
                    : part == nullptr  ? ROLE_SYSTEM_ALERT
                                       : ROLE_SYSTEM_STATICTEXT);
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    SetEmpty(state);
    return Answer(child, &IAccessible::get_accState, state, [&](LONG id, const Part*) {
      // Texts and announcements are read-only; only the client reports the window's focus,
      // visibility and availability.
      if (id != CHILDID_SELF) {
        SetLong(state, STATE_SYSTEM_READONLY);
        return S_OK;
      }
      HWND window = Form()->Handle();
      LONG flags = STATE_SYSTEM_FOCUSABLE;
      if (GetFocus() == window) flags |= STATE_SYSTEM_FOCUSED;
      if (!IsWindowVisible(window)) flags |= STATE_SYSTEM_INVISIBLE;
      if (!IsWindowEnabled(window)) flags |= STATE_SYSTEM_UNAVAILABLE;
      SetLong(state, flags);
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    SetEmpty(focus);
    if (Form() == nullptr) return Gone;
    HWND window = Form()->Handle(), focused = GetFocus();
    if (focused == window) {
      SetLong(focus, CHILDID_SELF);
    } else if (focused != nullptr && IsChild(window, focused)) {
      // A focused native child comes back as its window's object, carrying a reference for the
      // reader; focus anywhere else leaves the VARIANT empty and gives S_FALSE.
      SetObject(focus, WindowObject(focused));
    }
    return focus->vt == VT_EMPTY ? S_FALSE : S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    *action = nullptr;
    return Answer(child, &IAccessible::get_accDefaultAction, action,
                  [](LONG, const Part*) { return S_FALSE; });
  }

  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    *left = *top = *width = *height = 0;
    if (Form() == nullptr) return Gone;
    const LONG id = ChildId(child);
    RECT r{};
    // An announcement has no place of its own: it gets a zero-size rectangle at the client's
    // top-left corner on the screen.
    if (id == CHILDID_SELF || AccessibleForm::IsAnnouncement(id)) {
      GetClientRect(Form()->Handle(), &r);
      MapWindowPoints(Form()->Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
      if (id != CHILDID_SELF) r.right = r.left, r.bottom = r.top;
      return SetLocation(left, top, width, height, r);
    }
    const auto part = PartOf(id);
    if (!part) return E_INVALIDARG;
    if (part->kind == Part::Kind::Text) {
      return SetLocation(left, top, width, height,
                         Form()->ScreenRect(part->control->VisibleClientBounds()));
    }
    // Groups and windows report their own location, asked as CHILDID_SELF.
    return ForObject(*part, [&](IAccessible& object) {
      return object.accLocation(left, top, width, height, Self());
    });
  }

  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    SetEmpty(end);
    if (Form() == nullptr) return Gone;
    const std::vector<Part> parts = Form()->Parts();
    const LONG from = ChildId(start);
    // 0 is the client itself; any id past the parts, announcements included, is invalid here.
    if (from < 0 || from > static_cast<LONG>(parts.size())) return E_INVALIDARG;
    return Navigate(direction, from, static_cast<LONG>(parts.size()), end,
                    [&](LONG to, VARIANT* out) { ChildVariant(parts, to, out); });
  }

  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    SetEmpty(child);
    if (Form() == nullptr) return Gone;
    HWND window = Form()->Handle();
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const POINT screen{x, y};
    // A point outside the client area gives S_FALSE with an empty VARIANT.
    if (!PtInRect(&client, screen)) return S_FALSE;
    const POINT logical = Form()->LogicalPoint(x, y);
    const std::vector<Part> parts = Form()->Parts();
    // Native windows lie above everything the client paints.
    for (std::size_t n = 0; n < parts.size(); ++n) {
      RECT r{};
      // Window rectangles are in screen coordinates, so the screen point is tested as is; groups
      // and texts below are tested in logical pixels.
      if (parts[n].kind == Part::Kind::Window && GetWindowRect(parts[n].window, &r) &&
          PtInRect(&r, screen)) {
        ChildVariant(parts, static_cast<LONG>(n + 1), child);
        return S_OK;
      }
    }
    const Source& form = Form()->Source();
    for (std::size_t n = 0; n < parts.size(); ++n) {
      const Part& part = parts[n];
      const bool hit =
          (part.kind == Part::Kind::Group && part.group < form.AccessibleGroups.size() &&
           Contains(form.AccessibleGroups[part.group].Bounds, logical)) ||
          (part.kind == Part::Kind::Text && Contains(part.control->VisibleClientBounds(), logical));
      if (hit) {
        ChildVariant(parts, static_cast<LONG>(n + 1), child);
        return S_OK;
      }
    }
    // Inside the client but on no part: the client itself.
    SetLong(child, CHILDID_SELF);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (Form() == nullptr) return Gone;
    const LONG id = ChildId(child);
    const auto part = PartOf(id);
    // Texts, the client itself and announcements have no action; any other id that is no part is
    // invalid.
    if (!part || part->kind == Part::Kind::Text) {
      return id == CHILDID_SELF || part || AccessibleForm::IsAnnouncement(id)
                 ? DISP_E_MEMBERNOTFOUND
                 : E_INVALIDARG;
    }
    return ForObject(*part, [](IAccessible& object) { return object.accDoDefaultAction(Self()); });
  }

 private:
  using Part = AccessibleForm::Part;
  using Source = forms::Form;

  static VARIANT Self() {
    VARIANT self;
    // A VT_I4 of CHILDID_SELF, which ChildId reads as the object itself.
    SetLong(&self, CHILDID_SELF);
    return self;
  }

  // Each lookup reads Parts anew, so an id means the list as it is now; ids below 1, CHILDID_SELF
  // and -1 from an odd VARIANT included, find nothing.
  std::optional<Part> PartOf(LONG id) const {
    if (id < 1) return std::nullopt;
    const std::vector<Part> parts = Form()->Parts();
    if (id > static_cast<LONG>(parts.size())) return std::nullopt;
    return parts[static_cast<std::size_t>(id - 1)];
  }

  IDispatch* WindowObject(HWND window) const {
    IDispatch* object = nullptr;
    // A failed lookup gives null, which callers treat as a child without an object.
    if (FAILED(Form()->Runtime().AccessibleObjectFromWindow(
            window, OBJID_WINDOW, __uuidof(IDispatch), reinterpret_cast<void**>(&object)))) {
      return nullptr;
    }
    return object;
  }

  IDispatch* ObjectOf(const Part& part) const {
    switch (part.kind) {
      case Part::Kind::Group:
        return Form()->GroupObject(part.group);
      case Part::Kind::Window:
        return WindowObject(part.window);
      case Part::Kind::Text:
        break;
    }
    return nullptr;
  }

  void ChildVariant(const std::vector<Part>& parts, LONG id, VARIANT* out) const {
    // id must lie in 1..parts.size(); callers pass only ids they have checked or counted.
    const Part& part = parts[static_cast<std::size_t>(id - 1)];
    if (part.kind == Part::Kind::Text) {
      // Texts come back as child ids, groups and windows as objects carrying a reference for the
      // reader; a failed window lookup leaves the VARIANT empty.
      SetLong(out, id);
    } else {
      SetObject(out, ObjectOf(part));
    }
  }

  // Calls `ask` on the object of a child that has one.
  template <class Ask>
  HRESULT ForObject(const Part& part, Ask ask) const {
    IDispatch* dispatch = ObjectOf(part);
    if (dispatch == nullptr) return E_FAIL;
    IAccessible* object = nullptr;
    HRESULT result =
        dispatch->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&object));
    // The IDispatch reference can go once the IAccessible one is held, which keeps the object
    // alive through ask.
    dispatch->Release();
    if (FAILED(result)) return result;
    result = ask(*object);
    object->Release();
    return result;
  }

  // A property: asked of the child's own object where it has one, answered by `own` for the
  // client itself (part null, id 0), the texts and the announcement (part null).
  template <class Out, class Own>
  HRESULT Answer(VARIANT child, HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT, Out),
                 Out out, Own own) const {
    if (Form() == nullptr) return Gone;
    const LONG id = ChildId(child);
    // Announcement ids are not in Parts, so they are answered before PartOf would reject them.
    if (id == CHILDID_SELF || AccessibleForm::IsAnnouncement(id)) return own(id, nullptr);
    const auto part = PartOf(id);
    if (!part) return E_INVALIDARG;
    if (part->kind == Part::Kind::Text) return own(id, &*part);
    // out passes straight through, so the child's object fills the reader's buffer itself.
    return ForObject(*part, [&](IAccessible& object) { return (object.*property)(Self(), out); });
  }
};

// A group and its items: the board and its pegs.
class GroupObject final : public AccessibleNode {
 public:
  GroupObject(AccessibleForm& form, std::size_t group) : AccessibleNode(form), group_(group) {}

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    *parent = nullptr;
    if (Form() == nullptr) return Gone;
    *parent = Form()->ClientObject();
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    *count = 0;
    const AccessibleGroup* group = Group();
    if (group == nullptr) return Gone;
    *count = static_cast<LONG>(group->Items.size());
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    *object = nullptr;
    if (Group() == nullptr) return Gone;
    // Items are simple children: a valid item gives S_FALSE and no object, any other id
    // E_INVALIDARG.
    return Item(ChildId(child)) != nullptr ? S_FALSE : E_INVALIDARG;
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    *name = nullptr;
    return Answer(child, [&](const AccessibleGroup& group, const AccessibleItem* item) {
      return SetText(*Form(), name, Widen(item != nullptr ? item->Name : group.Name));
    });
  }

  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    *description = nullptr;
    return Answer(child, [&](const AccessibleGroup& group, const AccessibleItem* item) {
      // Only the group has a description; items give S_FALSE.
      return item != nullptr ? S_FALSE : SetText(*Form(), description, Widen(group.Description));
    });
  }

  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    SetEmpty(role);
    return Answer(child, [&](const AccessibleGroup&, const AccessibleItem* item) {
      // A peg does one thing when activated, as its key does: a push button, which readers
      // let a player press. It holds nothing a reader could select, as a list item would.
      SetLong(role, item != nullptr ? ROLE_SYSTEM_PUSHBUTTON : ROLE_SYSTEM_GROUPING);
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    SetEmpty(state);
    return Answer(child, [&](const AccessibleGroup&, const AccessibleItem* item) {
      // Example: while a modal form is up, TakesInput is false and the group and all its items are
      // unavailable; an item without DoDefault is unavailable even when the window takes input.
      const bool usable = Form()->TakesInput() && (item == nullptr || item->DoDefault);
      SetLong(state, usable ? 0 : STATE_SYSTEM_UNAVAILABLE);
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    // The keys act on the pegs whatever has the focus, so nothing in the group takes it.
    SetEmpty(focus);
    return Form() == nullptr ? Gone : S_FALSE;
  }

  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    *action = nullptr;
    return Answer(child, [&](const AccessibleGroup&, const AccessibleItem* item) {
      if (item == nullptr || !item->DoDefault) return S_FALSE;
      return SetText(*Form(), action, Widen(item->ActionName));
    });
  }

  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    *left = *top = *width = *height = 0;
    return Answer(child, [&](const AccessibleGroup& group, const AccessibleItem* item) {
      return SetLocation(left, top, width, height,
                         Form()->ScreenRect(item != nullptr ? item->Bounds : group.Bounds));
    });
  }

  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    SetEmpty(end);
    const AccessibleGroup* group = Group();
    if (group == nullptr) return Gone;
    const LONG from = ChildId(start);
    // Only 0, the group itself, or a valid item id may start; anything else is invalid.
    if (from != CHILDID_SELF && Item(from) == nullptr) return E_INVALIDARG;
    return Navigate(direction, from, static_cast<LONG>(group->Items.size()), end,
                    [](LONG to, VARIANT* out) { SetLong(out, to); });
  }

  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    SetEmpty(child);
    const AccessibleGroup* group = Group();
    if (group == nullptr) return Gone;
    const POINT at = Form()->LogicalPoint(x, y);
    // Items are tested before the group, so a point in both names the item, and the first item
    // holding it wins.
    for (std::size_t n = 0; n < group->Items.size(); ++n) {
      if (Contains(group->Items[n].Bounds, at)) {
        SetLong(child, static_cast<LONG>(n + 1));
        return S_OK;
      }
    }
    // A point on no item and outside the group's bounds is not this group's.
    if (!Contains(group->Bounds, at)) return S_FALSE;
    SetLong(child, CHILDID_SELF);
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (Group() == nullptr) return Gone;
    const LONG id = ChildId(child);
    const AccessibleItem* item = Item(id);
    // The group itself has no action; an id that names no item is invalid.
    if (item == nullptr) return id == CHILDID_SELF ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    if (!item->DoDefault) return DISP_E_MEMBERNOTFOUND;
    // As the peg's key: not while a modal form keeps the window from taking input.
    if (!Form()->TakesInput()) return E_FAIL;
    // A copy: what it does may rebuild the items.
    const std::function<void()> action = item->DoDefault;
    RunGuarded(action);
    return S_OK;
  }

 private:
  const AccessibleGroup* Group() const {
    if (Form() == nullptr) return nullptr;
    const auto& groups = Form()->Source().AccessibleGroups;
    // group_ indexes the form's current groups; if the form now has fewer, the object answers
    // Gone.
    return group_ < groups.size() ? &groups[group_] : nullptr;
  }

  const AccessibleItem* Item(LONG id) const {
    const AccessibleGroup* group = Group();
    // Ids 1..Items.size() map to items 0..size-1.
    if (group == nullptr || id < 1 || id > static_cast<LONG>(group->Items.size())) return nullptr;
    return &group->Items[static_cast<std::size_t>(id - 1)];
  }

  // `own` answers for the group (item null) or one of its items.
  template <class Own>
  HRESULT Answer(VARIANT child, Own own) const {
    const AccessibleGroup* group = Group();
    if (group == nullptr) return Gone;
    const LONG id = ChildId(child);
    if (id == CHILDID_SELF) return own(*group, nullptr);
    const AccessibleItem* item = Item(id);
    return item != nullptr ? own(*group, item) : E_INVALIDARG;
  }

  std::size_t group_;
};

}  // namespace

HRESULT AccessibleNode::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (riid == __uuidof(IUnknown) || riid == __uuidof(IDispatch) || riid == __uuidof(IAccessible)) {
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG AccessibleNode::AddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG AccessibleNode::Release() {
  const LONG left = InterlockedDecrement(&references_);
  // The last release deletes the node; after the form's destructor drops its reference, a reader
  // still holding one keeps the node alive until it releases it.
  if (left == 0) delete this;
  return static_cast<ULONG>(left);
}

HRESULT AccessibleNode::GetTypeInfoCount(UINT* count) {
  *count = 0;
  return S_OK;
}

HRESULT AccessibleNode::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  *info = nullptr;
  return E_NOTIMPL;
}

HRESULT AccessibleNode::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
  return E_NOTIMPL;
}

HRESULT AccessibleNode::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                               UINT*) {
  return E_NOTIMPL;
}

HRESULT AccessibleNode::get_accValue(VARIANT, BSTR* value) {
  *value = nullptr;
  // A property neither object has: Gone once Form is null, DISP_E_MEMBERNOTFOUND otherwise.
  return form_ == nullptr ? Gone : DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleNode::get_accHelp(VARIANT, BSTR* help) {
  *help = nullptr;
  return form_ == nullptr ? Gone : DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleNode::get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) {
  *file = nullptr;
  *topic = 0;
  return form_ == nullptr ? Gone : DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleNode::get_accKeyboardShortcut(VARIANT, BSTR* shortcut) {
  *shortcut = nullptr;
  return form_ == nullptr ? Gone : DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleNode::get_accSelection(VARIANT* children) {
  SetEmpty(children);
  // Nothing is ever selected: S_FALSE with an empty VARIANT.
  return form_ == nullptr ? Gone : S_FALSE;
}

HRESULT AccessibleNode::accSelect(LONG, VARIANT) {
  return form_ == nullptr ? Gone : DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleNode::put_accName(VARIANT, BSTR) {
  return E_NOTIMPL;
}

HRESULT AccessibleNode::put_accValue(VARIANT, BSTR) {
  return E_NOTIMPL;
}

LONG AccessibleNode::ChildId(const VARIANT& child) {
  // An empty VARIANT means the object itself; any type other than VT_I4 gives -1, which no lookup
  // here accepts.
  if (child.vt == VT_I4) return child.lVal;
  if (child.vt == VT_EMPTY) return CHILDID_SELF;
  return -1;
}

AccessibleNode* MakeClientObject(AccessibleForm& form) {
  return new ClientObject(form);
}

AccessibleNode* MakeGroupObject(AccessibleForm& form, std::size_t group) {
  return new GroupObject(form, group);
}

}  // namespace forms::win32
