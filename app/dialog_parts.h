#pragma once

#include "forms/button.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/panel.h"
#include "resources/layout_types.h"

// The game's small modal dialogs (About, the help) share one look: a fixed frame centred on
// the screen, the program's icon, a bevelled panel holding the texts and a default OK button.
namespace dialog {

void SetUp(forms::Form& form, const layout::FormSpec& window);
forms::Panel* CreatePanel(forms::Form& form, const forms::Rect& bounds);
forms::Label* CreateLabel(forms::Form& form, forms::Control& panel,
                          const layout::BoxedLabelSpec& entry);
forms::Button* CreateOKButton(forms::Form& form, const layout::ButtonSpec& entry);

}  // namespace dialog
