/*
 * Builds the help dialog from its layout table with the shared dialog parts: a bevelled panel
 * holding five labels, then the OK button. The global starts null, and ShowHelp shows nothing
 * until it is set.
 */
#include "app/help_box.h"

#include "app/dialog_parts.h"
#include "resources/help_box_layout.h"

THelpBox* HelpBox = nullptr;

namespace ui = layout::help_box;

THelpBox::THelpBox() {
  dialog::SetUp(*this, ui::Window);
  Panel1 = dialog::CreatePanel(*this, ui::Panel1);
  Mouse = dialog::CreateLabel(*this, *Panel1, ui::Mouse);
  Keys = dialog::CreateLabel(*this, *Panel1, ui::Keys);
  Rules = dialog::CreateLabel(*this, *Panel1, ui::Rules);
  Focus = dialog::CreateLabel(*this, *Panel1, ui::Focus);
  Reader = dialog::CreateLabel(*this, *Panel1, ui::Reader);
  OKButton = dialog::CreateOKButton(*this, ui::OKButton);
}
