#pragma once

#include "forms/button.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/panel.h"

// The modal dialog F1 shows: how to play with the mouse and with the keys.
class THelpBox : public forms::Form {
 public:
  THelpBox();

  forms::Panel* Panel1;
  forms::Label* Mouse;
  forms::Label* Keys;
  forms::Label* Rules;
  forms::Label* Focus;
  forms::Button* OKButton;
};

extern THelpBox* HelpBox;
