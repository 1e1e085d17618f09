/*
 * Keeps a registry of living nodes by id and keeps parent and child links consistent as children
 * are replaced or nodes destroyed. Each setter compares with the stored value and raises the
 * matching bus event only on a real change; the events functions are handed the node while it
 * still holds its state.
 */
#include "forms/fltk/accessibility_node.h"

#include "forms/fltk/accessibility_atspi.h"

#include <algorithm>
#include <unordered_map>

namespace forms::fltk::a11y {

namespace {

// Filled by the constructor and emptied by the destructor, so Find never returns a destroyed node.
std::unordered_map<std::uint32_t, Node*>& Living() {
  static std::unordered_map<std::uint32_t, Node*> nodes;
  return nodes;
}

}  // namespace

const char* RoleName(Role role) {
  switch (role) {
    case Role::Dialog:
      return "dialog";
    case Role::Frame:
      return "frame";
    case Role::Label:
      return "label";
    case Role::MenuBar:
      return "menu bar";
    case Role::MenuItem:
      return "menu item";
    case Role::Panel:
      return "panel";
    case Role::PushButton:
      return "push button";
    case Role::StatusBar:
      return "status bar";
    case Role::Text:
      return "text";
    case Role::Application:
      return "application";
    case Role::Notification:
      return "notification";
  }
  return "unknown";
}

Node::Node(NodeKind kind, Role role) : kind_(kind), role_(role) {
  static std::uint32_t last = 0;
  // Ids start at 1 and grow across all nodes, so 0 is never given.
  id_ = ++last;
  Living()[id_] = this;
}

Node::~Node() {
  Living().erase(id_);
  // Children still pointing here lose their parent link instead of keeping a dangling one; the
  // parent's list is trimmed without a children-changed event.
  for (Node* child : children_) {
    if (child->parent_ == this) child->parent_ = nullptr;
  }
  if (parent_ != nullptr) std::erase(parent_->children_, this);
  events::Gone(*this);
}

Node* Node::Find(std::uint32_t id) {
  const auto it = Living().find(id);
  return it == Living().end() ? nullptr : it->second;
}

void Node::SetChildren(std::vector<Node*> children) {
  std::vector<Node*> old = std::move(children_);
  // Gone first, at their old places, then the new ones at theirs.
  children_ = old;
  // Walks the old list from its end so each removal keeps earlier indices valid: old [A,B,C], new
  // [A,C] raises B gone at index 1 and leaves [A,C].
  for (std::size_t i = old.size(); i-- > 0;) {
    Node* child = old[i];
    if (std::find(children.begin(), children.end(), child) != children.end()) continue;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    if (child->parent_ == this) child->parent_ = nullptr;
    events::ChildrenChanged(*this, false, i, *child);
  }
  children_ = children;
  for (std::size_t i = 0; i < children.size(); ++i) {
    Node* child = children[i];
    // A child taken from another parent raises parent-changed; kept children raise nothing, even
    // if moved.
    if (child->parent_ != this) {
      child->parent_ = this;
      events::ParentChanged(*child);
    }
    if (std::find(old.begin(), old.end(), child) != old.end()) continue;
    events::ChildrenChanged(*this, true, i, *child);
  }
}

void Node::SetName(const std::string& name) {
  if (name == name_) return;
  name_ = name;
  events::NameChanged(*this);
}

void Node::SetDescription(const std::string& description) {
  if (description == description_) return;
  description_ = description;
  events::DescriptionChanged(*this);
}

void Node::SetStates(const States& s) {
  const States old = states_;
  states_ = s;
  auto raise = [&](bool was, bool is, std::string_view state) {
    if (was != is) events::StateChanged(*this, state, is);
  };
  // Showing and enabled each raise two state names, visible and sensitive alongside.
  raise(old.showing, s.showing, "showing");
  raise(old.showing, s.showing, "visible");
  raise(old.enabled, s.enabled, "enabled");
  raise(old.enabled, s.enabled, "sensitive");
  raise(old.focusable, s.focusable, "focusable");
  raise(old.active, s.active, "active");
  raise(old.focused, s.focused, "focused");
  raise(old.multiLine, s.multiLine, "multi-line");
  raise(old.readOnly, s.readOnly, "read-only");
}

}  // namespace forms::fltk::a11y
