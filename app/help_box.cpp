#include "app/help_box.h"

#include "resources/help_box_layout.h"
#include "resources/icon.h"

THelpBox* HelpBox = nullptr;

namespace {

namespace ui = layout::help_box;

forms::Label* MakeLabel(forms::Form& form, forms::Control& parent,
                        const layout::BoxedLabelSpec& entry) {
  auto& label = form.Create<forms::Label>();
  label.SetParent(&parent);
  label.SetAutoSize(false);
  label.SetWordWrap(true);
  label.SetCaption(entry.caption);
  label.SetBounds(entry.bounds);
  return &label;
}

}  // namespace

THelpBox::THelpBox() {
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
  Mouse = MakeLabel(*this, *Panel1, ui::Mouse);
  Keys = MakeLabel(*this, *Panel1, ui::Keys);
  Rules = MakeLabel(*this, *Panel1, ui::Rules);
  Focus = MakeLabel(*this, *Panel1, ui::Focus);
  OKButton = &Create<forms::Button>();
  OKButton->SetBounds(ui::OKButton.bounds);
  OKButton->SetCaption(ui::OKButton.caption);
  OKButton->TabOrder = ui::OKButton.tabOrder;
  OKButton->Default = true;
  OKButton->ModalResultValue = forms::mrOk;
}
