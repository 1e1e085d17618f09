/*
 * Decides what a screen reader hears for a control, and which painted labels it is shown. An
 * explicit accessible name wins; otherwise a button's or label's caption is used, with its
 * accelerator marker taken out.
 */
#include "forms/accessibility.h"

#include "forms/button.h"
#include "forms/label.h"
#include "forms/text.h"

namespace forms {

std::string SpokenName(const Control& control) {
  if (!control.AccessibleName().empty()) return control.AccessibleName();
  if (const auto* button = dynamic_cast<const Button*>(&control)) {
    return ParseAccelerator(button->Caption()).text;
  }
  if (const auto* label = dynamic_cast<const Label*>(&control)) {
    return ParseAccelerator(label->Caption()).text;
  }
  return {};
}

bool ShownToReaders(const Control& label) {
  return dynamic_cast<const Label*>(&label) != nullptr && label.Showing() &&
         !label.AccessibleHidden() && !SpokenName(label).empty();
}

}  // namespace forms
