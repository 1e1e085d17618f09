/*
 * Keeps a control's bounds, parent, visibility, enabled state and accessible properties, and
 * reports each real change to the owning form. Setters return early when the value is unchanged.
 * Visual changes go through Changed, which invalidates the current client bounds and tells the
 * form. Accessible changes only call AccessibleChanged. Client positions are computed on demand by
 * walking the parent chain.
 */
#include "forms/control.h"

#include <utility>

#include "forms/form.h"

namespace forms {

Control::Control(Form& owner) : owner_(owner) {}

Control::~Control() = default;

void Control::SetParent(Control* parent) {
  // The old area is invalidated first, because the client bounds move with the new parent; Changed
  // then covers the new area.
  owner_.Invalidate(ClientBounds());
  parent_ = parent;
  Changed();
}

Rect Control::ClientBounds() const {
  Rect r = bounds_;
  // A control at (5, 5) inside a parent at (10, 20) ends up at (15, 25).
  for (const Control* p = parent_; p != nullptr; p = p->parent_) r = r.Offset(p->Left(), p->Top());
  return r;
}

Rect Control::VisibleClientBounds() const {
  Rect r = ClientBounds();
  for (const Control* p = parent_; p != nullptr; p = p->parent_)
    r = r.Intersected(p->ClientBounds());
  return r;
}

void Control::SetBounds(const Rect& bounds) {
  if (bounds == bounds_) return;
  owner_.Invalidate(ClientBounds());
  bounds_ = bounds;
  Changed();
}

void Control::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Changed();
}

bool Control::Showing() const {
  for (const Control* c = this; c != nullptr; c = c->parent_) {
    if (!c->visible_) return false;
  }
  return true;
}

void Control::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Changed();
}

void Control::SetAccessibleName(std::string name) {
  if (name == accessibleName_) return;
  accessibleName_ = std::move(name);
  owner_.AccessibleChanged();
}

void Control::SetAccessibleHidden(bool hidden) {
  if (hidden == accessibleHidden_) return;
  accessibleHidden_ = hidden;
  owner_.AccessibleChanged();
}

void Control::SetAlign(Align a) {
  align_ = a;
  if (a == Align::Top && owner_.ClientWidth() > 0) {
    SetBounds({0, 0, owner_.ClientWidth(), bounds_.height});
  }
}

void Control::Paint(Canvas&, const Rect&) const {}

void Control::Changed() {
  owner_.Invalidate(ClientBounds());
  owner_.ControlChanged(*this);
}

}  // namespace forms
