#pragma once

#include "forms/button.h"
#include "forms/fltk/control_widget.h"

#include <FL/Fl_Button.H>

namespace forms::fltk {

// A push button in the form's font whose click runs Button::Click.
class ButtonWidget : public Fl_Button, public ControlWidget {
 public:
  explicit ButtonWidget(Button& button);

  Fl_Widget& Widget() override { return *this; }
  Control* Source() const override { return button_; }
  void Sync(const ClientMapping& mapping) override;
  void Detach() override { button_ = nullptr; }

  // What Enter, Space or a click on the widget does.
  void Press();

 protected:
  void draw() override;

 private:
  static void Clicked(Fl_Widget* widget, void* self);

  Button* button_;
  // The default button's outline, one logical pixel.
  int outlineWidth_ = 1;
};

}  // namespace forms::fltk
