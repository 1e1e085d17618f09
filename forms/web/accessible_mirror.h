#pragma once

#include <map>
#include <string>
#include <vector>

#include "forms/geometry.h"

namespace forms {
class Form;
class Control;
}  // namespace forms

namespace forms::web {

// Keeps the page's stand-ins for what a form paints (its accessible groups and its labels' texts)
// and the names of its windowed controls in step with the form, telling the page only what
// changed since the last update: during play, a peg's name and the counter's.
class AccessibleMirror {
 public:
  explicit AccessibleMirror(int formId) : formId_(formId) {}
  // Once the page has the form.
  void Attach();

  // `controlIds` numbers the form's windowed controls as the page knows them.
  void Update(const Form& form, const std::map<const Control*, int>& controlIds);
  void Forget(const Control& control);

 private:
  struct Item {
    std::string name;
    Rect bounds;
  };
  struct Group {
    std::string name, roleDescription, description;
    Rect bounds;
    std::vector<Item> items;
  };
  void UpdateGroup(int index, const Group& now);

  int formId_;
  std::vector<Group> groups_;
  // What each label's stand-in says and where it is (an empty text is none), and the number that
  // names it in the page.
  struct Text {
    Item said;
    int key = 0;
  };
  std::map<const Control*, Text> texts_;
  int nextTextKey_ = 1;
  std::map<const Control*, std::string> controlNames_;
};

}  // namespace forms::web
