/*
 * Builds the About dialog from its layout table: the shared dialog frame, a bevelled panel holding
 * the program's icon and four labels, then the OK button. The global starts null, and About1Click
 * shows nothing until it is set.
 */
#include "app/about_box.h"

#include "app/dialog_parts.h"
#include "resources/about_box_layout.h"
#include "resources/icon.h"

TAboutBox* AboutBox = nullptr;

namespace ui = layout::about_box;

TAboutBox::TAboutBox() {
  dialog::SetUp(*this, ui::Window);
  Panel1 = dialog::CreatePanel(*this, ui::Panel1);
  ProgramIcon = &Create<forms::Image>();
  ProgramIcon->SetParent(Panel1);
  ProgramIcon->SetBounds(ui::ProgramIcon);
  ProgramIcon->SetPicture(resources::ProgramIcon());
  ProductName = dialog::CreateLabel(*this, *Panel1, ui::ProductName);
  Version = dialog::CreateLabel(*this, *Panel1, ui::Version);
  Copyright = dialog::CreateLabel(*this, *Panel1, ui::Copyright);
  Comments = dialog::CreateLabel(*this, *Panel1, ui::Comments);
  OKButton = dialog::CreateOKButton(*this, ui::OKButton);
}
