/*
 * Serves a form window to screen readers. Answer hands out the client object, or a lazily made
 * group object, for WM_GETOBJECT, while Parts lists the client's children afresh at each call:
 * groups, then painted texts, then visible native children. told_ holds what readers were last
 * given, and Changed compares a new snapshot with it to raise name-change, show and reorder
 * events. Announce prefers a UI Automation notification and otherwise keeps the sentence in a ring
 * of slots, raising an alert whose child id names the slot. The destructor disconnects every
 * object it made.
 */
#include "forms/win32/accessible_form.h"

#include <algorithm>

#include "forms/label.h"
#include "forms/text.h"
#include "forms/win32/accessible_objects.h"
#include "forms/win32/form_window.h"
#include "forms/win32/uia_notification.h"
#include "forms/win32/wide_text.h"

namespace forms::win32 {

AccessibleForm::AccessibleForm(const FormWindow& window, const AccessibilityRuntime& runtime)
    : window_(window), runtime_(runtime), client_(MakeClientObject(*this)), told_(Now()) {}

AccessibleForm::~AccessibleForm() {
  // Readers in other processes may still hold the objects: from now on they answer that they
  // are gone, and the system drops its stubs for them.
  auto let_go = [this](IAccessible* object) {
    if (object == nullptr) return;
    static_cast<AccessibleNode*>(object)->Disconnect();
    runtime_.CoDisconnectObject(object, 0);
    // Drops only this form's reference; a reader's own references keep the object alive until it
    // releases them.
    object->Release();
  };
  let_go(client_);
  for (IAccessible* group : groups_) let_go(group);
}

HWND AccessibleForm::Handle() const {
  return window_.Handle();
}

Form& AccessibleForm::Source() const {
  return window_.Source();
}

bool AccessibleForm::TakesInput() const {
  return IsWindowEnabled(window_.Handle()) != FALSE;
}

std::wstring AccessibleForm::TextName(const Control& label) {
  return Widen(SpokenName(label));
}

std::vector<AccessibleForm::Part> AccessibleForm::Parts() const {
  std::vector<Part> parts;
  const Form& form = Source();
  for (std::size_t g = 0; g < form.AccessibleGroups.size(); ++g) {
    parts.push_back({.kind = Part::Kind::Group, .group = g});
  }
  // Painted texts that say something: the shapes and pictures are parts of the board, which
  // the groups already say.
  for (const auto& control : form.Controls()) {
    if (!ShownToReaders(*control)) continue;
    parts.push_back({.kind = Part::Kind::Text, .control = control.get()});
  }
  // The native children in Tab order, which is their order among the window's children.
  for (HWND child = GetWindow(Handle(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child)) parts.push_back({.kind = Part::Kind::Window, .window = child});
  }
  return parts;
}

RECT AccessibleForm::ScreenRect(const Rect& logical) const {
  const Rect at = window_.Mapping().ToWindow(logical);
  RECT r{at.left, at.top, at.Right(), at.Bottom()};
  MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

POINT AccessibleForm::LogicalPoint(LONG screenX, LONG screenY) const {
  POINT at{screenX, screenY};
  ScreenToClient(Handle(), &at);
  const ClientMapping mapping = window_.Mapping();
  return {mapping.ToLogicalX(at.x), mapping.ToLogicalY(at.y)};
}

IDispatch* AccessibleForm::ClientObject() const {
  client_->AddRef();
  return client_;
}

IDispatch* AccessibleForm::GroupObject(std::size_t group) {
  if (group >= Source().AccessibleGroups.size()) return nullptr;
  // The cache grows only as far as the asked index, padded with nulls: asking for group 2 first
  // gives {null, null, object}.
  if (groups_.size() <= group) groups_.resize(group + 1, nullptr);
  if (groups_[group] == nullptr) groups_[group] = MakeGroupObject(*this, group);
  // One reference for the caller on top of the cached one, which the destructor drops.
  groups_[group]->AddRef();
  return groups_[group];
}

LRESULT AccessibleForm::Answer(WPARAM wParam, LPARAM objectId) {
  // The id is a DWORD that some callers sign-extend and some do not.
  const auto id = static_cast<LONG>(static_cast<DWORD>(objectId));
  IUnknown* object = nullptr;
  if (id == OBJID_CLIENT) {
    object = ClientObject();
  } else if (id >= GroupObjectIdBase) {
    // Object id 1 is group 0, id 3 is group 2; an id past the groups gets null and so 0.
    object = GroupObject(static_cast<std::size_t>(id - GroupObjectIdBase));
  }
  if (object == nullptr) return 0;
  const LRESULT result = runtime_.LresultFromObject(__uuidof(IAccessible), wParam, object);
  // LresultFromObject takes its own reference for the reader, so the one ClientObject or
  // GroupObject gave is dropped here.
  object->Release();
  return result;
}

AccessibleForm::Told AccessibleForm::Now() const {
  Told now;
  for (const AccessibleGroup& group : Source().AccessibleGroups) {
    auto& names = now.items.emplace_back();
    for (const AccessibleItem& item : group.Items) names.push_back(Widen(item.Name));
  }
  for (const Part& part : Parts()) {
    if (part.kind == Part::Kind::Text)
      now.texts.emplace_back(part.control, TextName(*part.control));
  }
  return now;
}

void AccessibleForm::Changed() {
  Told now = Now();
  HWND window = Handle();
  for (std::size_t g = 0; g < now.items.size(); ++g) {
    for (std::size_t n = 0; n < now.items[g].size(); ++n) {
      // An item beyond what was last told counts as changed: group 0 told 3 items and now holding
      // 4 raises a name change for item 4.
      const bool known = g < told_.items.size() && n < told_.items[g].size();
      if (known && told_.items[g][n] == now.items[g][n]) continue;
      // Item child ids start at 1, so item n is child n + 1 of the group's object id.
      NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, GroupObjectIdBase + static_cast<LONG>(g),
                     static_cast<LONG>(n + 1));
    }
  }
  // The texts are the client's children that follow the groups.
  bool reordered = now.texts.size() != told_.texts.size();
  for (std::size_t n = 0; n < now.texts.size(); ++n) {
    const auto& [control, name] = now.texts[n];
    // With 2 groups the first text is child 3, since groups come first in Parts.
    const auto childId = static_cast<LONG>(now.items.size() + n + 1);
    // Texts are matched by control pointer, not by position; one not told before raises a show and
    // forces a reorder.
    const auto before = std::find_if(told_.texts.begin(), told_.texts.end(),
                                     [&](const auto& text) { return text.first == control; });
    if (before == told_.texts.end()) {
      reordered = true;
      NotifyWinEvent(EVENT_OBJECT_SHOW, window, OBJID_CLIENT, childId);
    } else if (before->second != name) {
      NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, childId);
    }
  }
  // A text that left raises no event of its own; only the changed count brings the reorder.
  if (reordered) NotifyWinEvent(EVENT_OBJECT_REORDER, window, OBJID_CLIENT, CHILDID_SELF);
  told_ = std::move(now);
}

void AccessibleForm::Announce(const std::string& sentence) {
  const std::wstring text = Widen(sentence);
  if (RaiseUiaNotification(Handle(), text)) return;
  // Without UI Automation's notifications: an alert, which readers of Active Accessibility
  // speak by the alert's name.
  const LONG slot = nextAnnouncement_;
  // The slots wrap: with 16 kept, the 17th sentence overwrites slot 0, child id 0x10000.
  nextAnnouncement_ = (nextAnnouncement_ + 1) % AnnouncementsKept;
  announcements_[static_cast<std::size_t>(slot)] = text;
  NotifyWinEvent(EVENT_SYSTEM_ALERT, Handle(), OBJID_CLIENT, AnnouncementChildIdBase + slot);
}

const std::wstring& AccessibleForm::Announcement(LONG childId) const {
  // A static empty string, so a reference can be returned for an id outside the announcement
  // range.
  static const std::wstring none;
  if (!IsAnnouncement(childId)) return none;
  return announcements_[static_cast<std::size_t>(childId - AnnouncementChildIdBase)];
}

}  // namespace forms::win32
