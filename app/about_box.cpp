#include "app/about_box.h"

#include "resources/about_box_layout.h"
#include "resources/icon.h"

TAboutBox* AboutBox = nullptr;

namespace {

namespace ui = layout::about_box;

forms::Label* MakeLabel(forms::Form& form, forms::Control& parent,
                        const layout::BoxedLabelSpec& entry) {
  auto& label = form.Create<forms::Label>();
  label.SetParent(&parent);
  // One-line labels size themselves to their text, so a stand-in font a little wider than the
  // layout's never cuts a caption; the wrapped one keeps the layout's box.
  label.SetAutoSize(!entry.wordWrap);
  label.SetWordWrap(entry.wordWrap);
  label.SetCaption(entry.caption);
  if (entry.wordWrap) {
    label.SetBounds(entry.bounds);
  } else {
    label.SetBounds({entry.bounds.left, entry.bounds.top, label.Width(), label.Height()});
  }
  return &label;
}

}  // namespace

TAboutBox::TAboutBox() {
  Caption = ui::Window.caption;
  Border = forms::BorderStyle::Dialog;
  Position = forms::FormPosition::ScreenCenter;
  DesignClientWidth = ui::Window.clientWidth;
  DesignClientHeight = ui::Window.clientHeight;
  FormFont = ui::Window.font;
  Icon = resources::ProgramIcon();

  Panel1 = &Create<forms::Panel>();
  Panel1->SetBounds(ui::Panel1);
  Panel1->BevelInner = forms::BevelCut::Raised;
  Panel1->BevelOuter = forms::BevelCut::Lowered;
  ProgramIcon = &Create<forms::Image>();
  ProgramIcon->SetParent(Panel1);
  ProgramIcon->SetBounds(ui::ProgramIcon);
  ProgramIcon->SetPicture(resources::ProgramIcon());
  ProductName = MakeLabel(*this, *Panel1, ui::ProductName);
  Version = MakeLabel(*this, *Panel1, ui::Version);
  Copyright = MakeLabel(*this, *Panel1, ui::Copyright);
  Comments = MakeLabel(*this, *Panel1, ui::Comments);
  OKButton = &Create<forms::Button>();
  OKButton->SetBounds(ui::OKButton.bounds);
  OKButton->SetCaption(ui::OKButton.caption);
  OKButton->TabOrder = ui::OKButton.tabOrder;
  OKButton->Default = true;
  OKButton->ModalResultValue = forms::mrOk;
}
