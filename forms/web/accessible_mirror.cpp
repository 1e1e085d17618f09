/*
 * Mirrors a form's accessible groups, its windowed controls' names and its painted controls'
 * spoken text to the page. It remembers what it last sent, so each Update calls the page only for
 * what changed. Attach must come first to create the page's layer. Groups are keyed by index,
 * windowed controls by the ids the caller gives, and painted controls by keys handed out here.
 */
#include "forms/web/accessible_mirror.h"

#include "forms/form.h"
#include "forms/label.h"
#include "forms/text.h"
#include "forms/web/accessible_dom.h"

namespace forms::web {

namespace {

// A painted label is read by its name while readers are shown it; an empty name takes it away.
std::string SpokenText(const Control& control) {
  return ShownToReaders(control) ? SpokenName(control) : std::string();
}

}  // namespace

void AccessibleMirror::Attach() {
  forms_web_a11y_init(formId_);
}

void AccessibleMirror::Update(const Form& form, const std::map<const Control*, int>& controlIds) {
  const auto& groups = form.AccessibleGroups;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const AccessibleGroup& group = groups[g];
    Group now{group.Name, group.RoleDescription, group.Description, group.Bounds, {}};
    for (const AccessibleItem& item : group.Items) now.items.push_back({item.Name, item.Bounds});
    UpdateGroup(static_cast<int>(g), now);
  }

  // Order counts every control, windowed or not, so a text's place follows the form's control
  // order.
  int order = 0;
  for (const auto& control : form.Controls()) {
    ++order;
    if (control->IsWindowed()) {
      const auto id = controlIds.find(control.get());
      std::string& sent = controlNames_[control.get()];
      // A control the caller has no id for is skipped, and a name equal to the one last sent is
      // not sent again.
      if (id == controlIds.end() || sent == control->AccessibleName()) continue;
      sent = control->AccessibleName();
      forms_web_a11y_name_control(formId_, id->second, sent.c_str());
      continue;
    }
    const Item now{SpokenText(*control), control->ClientBounds()};
    const auto known = texts_.find(control.get());
    // Sends when a new control has something to say, when the name changed, or when a nonempty
    // name moved; an empty name that moved is not sent again.
    if (known == texts_.end() ? now.name.empty()
                              : known->second.said.name == now.name &&
                                    (now.name.empty() || known->second.said.bounds == now.bounds)) {
      continue;
    }
    Text& text = texts_[control.get()];
    // A key is handed out once and kept for as long as the control stays in the map.
    if (text.key == 0) text.key = nextTextKey_++;
    text.said = now;
    const Rect& at = now.bounds;
    forms_web_a11y_text(formId_, text.key, order, now.name.c_str(), at.left, at.top, at.width,
                        at.height);
  }
}

void AccessibleMirror::UpdateGroup(int index, const Group& now) {
  const auto g = static_cast<std::size_t>(index);
  const bool known = g < groups_.size();
  if (!known) groups_.resize(g + 1);
  Group& sent = groups_[g];
  // A changed group is sent whole, and clearing its items makes every item below be sent again.
  if (!known || sent.name != now.name || sent.roleDescription != now.roleDescription ||
      sent.description != now.description || sent.bounds != now.bounds) {
    const Rect& at = now.bounds;
    forms_web_a11y_group(formId_, index, now.name.c_str(), now.roleDescription.c_str(),
                         now.description.c_str(), at.left, at.top, at.width, at.height);
    sent.name = now.name;
    sent.roleDescription = now.roleDescription;
    sent.description = now.description;
    // The items' places are the group's.
    sent.items.clear();
  }
  sent.bounds = now.bounds;
  for (std::size_t i = 0; i < now.items.size(); ++i) {
    const Item& item = now.items[i];
    if (i < sent.items.size() && sent.items[i].name == item.name &&
        sent.items[i].bounds == item.bounds) {
      continue;
    }
    if (i >= sent.items.size()) sent.items.resize(i + 1);
    sent.items[i] = item;
    const Rect& at = item.bounds;
    // Item rectangles are sent relative to the group's top-left corner.
    forms_web_a11y_item(formId_, index, static_cast<int>(i), item.name.c_str(),
                        at.left - now.bounds.left, at.top - now.bounds.top, at.width, at.height);
  }
}

void AccessibleMirror::Forget(const Control& control) {
  controlNames_.erase(&control);
  const auto known = texts_.find(&control);
  if (known == texts_.end()) return;
  // Its stand-in goes quiet; the page keeps the empty element.
  if (!known->second.said.name.empty()) {
    // Only a text the page still shows needs blanking.
    forms_web_a11y_text(formId_, known->second.key, 0, "", 0, 0, 0, 0);
  }
  texts_.erase(known);
}

}  // namespace forms::web
