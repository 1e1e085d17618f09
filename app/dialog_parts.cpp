/*
 * Helpers that each dialog constructor calls in turn. SetUp gives the form its fixed, centred
 * frame, font and icon; CreatePanel and CreateLabel add the bevelled panel and its texts;
 * CreateOKButton adds the default button that ends the dialog with mrOk. Each control is created
 * through the form and handed back as a pointer.
 */
#include "app/dialog_parts.h"

#include "resources/icon.h"

namespace dialog {

void SetUp(forms::Form& form, const layout::FormSpec& window) {
  form.Caption = window.caption;
  form.Border = forms::BorderStyle::Dialog;
  form.Position = forms::FormPosition::ScreenCenter;
  form.DesignClientWidth = window.clientWidth;
  form.DesignClientHeight = window.clientHeight;
  form.FormFont = window.font;
  form.Icon = resources::ProgramIcon();
}

forms::Panel* CreatePanel(forms::Form& form, const forms::Rect& bounds) {
  auto& panel = form.Create<forms::Panel>();
  panel.SetBounds(bounds);
  panel.BevelInner = forms::BevelCut::Raised;
  panel.BevelOuter = forms::BevelCut::Lowered;
  return &panel;
}

forms::Label* CreateLabel(forms::Form& form, forms::Control& panel,
                          const layout::BoxedLabelSpec& entry) {
  auto& label = form.Create<forms::Label>();
  label.SetParent(&panel);
  // One-line labels size themselves to their text, so a stand-in font a little wider than the
  // layout's never cuts a caption; a wrapped one keeps the layout's box.
  label.SetAutoSize(!entry.wordWrap);
  label.SetWordWrap(entry.wordWrap);
  label.SetCaption(entry.caption);
  if (entry.wordWrap) {
    label.SetBounds(entry.bounds);
  } else {
    // Only the layout's top-left corner is kept here. Width and height are read back after the
    // caption is set, because auto-size has already fitted them to the text.
    label.SetBounds({entry.bounds.left, entry.bounds.top, label.Width(), label.Height()});
  }
  return &label;
}

forms::Button* CreateOKButton(forms::Form& form, const layout::ButtonSpec& entry) {
  auto& button = form.Create<forms::Button>();
  button.SetBounds(entry.bounds);
  button.SetCaption(entry.caption);
  button.TabOrder = entry.tabOrder;
  button.Default = true;
  button.ModalResultValue = forms::mrOk;
  return &button;
}

}  // namespace dialog
