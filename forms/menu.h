/*
 * Declares menu items and a menu bar that owns them through unique pointers, so a reference
 * returned by Add stays valid as more items are added.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "forms/control.h"

namespace forms {

class MenuItem : public Component {
 public:
  MenuItem(Form& owner, std::string caption) : owner_(owner), caption_(std::move(caption)) {}
  const std::string& Caption() const { return caption_; }
  NotifyEvent OnClick;
  void Click();

 private:
  // Kept so that a click can end this form's pointer capture before the handler runs.
  Form& owner_;
  std::string caption_;
};

// The items of a form's menu bar, left to right.
class MainMenu : public Component {
 public:
  explicit MainMenu(Form& owner) : owner_(owner) {}
  MenuItem& Add(std::string caption);
  const std::vector<std::unique_ptr<MenuItem>>& Items() const { return items_; }

 private:
  Form& owner_;
  std::vector<std::unique_ptr<MenuItem>> items_;
};

}  // namespace forms
