#include "forms/button.h"

#include "forms/form.h"

namespace forms {

void Button::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Changed();
}

void Button::Click() {
  if (!Enabled() || !Showing()) return;
  // A command can change what a held control stands for; let the holder let go first.
  Owner().Pointer().CancelCapture();
  if (OnClick) OnClick(*this);
  if (ModalResultValue != mrNone) Owner().SetModalResult(ModalResultValue);
}

}  // namespace forms
