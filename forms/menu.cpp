/*
 * Clicking an item first ends its form's pointer capture, then runs its handler; the menu bar owns
 * its items.
 */
#include "forms/menu.h"

#include "forms/form.h"

namespace forms {

void MenuItem::Click() {
  owner_.Pointer().CancelCapture();
  if (OnClick) OnClick(*this);
}

MenuItem& MainMenu::Add(std::string caption) {
  items_.push_back(std::make_unique<MenuItem>(owner_, std::move(caption)));
  return *items_.back();
}

}  // namespace forms
