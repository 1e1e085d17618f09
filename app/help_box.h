#pragma once

#include "forms/button.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/panel.h"

// The modal dialog F1 shows: how to play with the mouse, with the keys and by ear.
class THelpBox : public forms::Form {
 public:
  THelpBox();

  forms::Panel* Panel1;
  forms::Label* Mouse;
  forms::Label* Keys;
  forms::Label* Rules;
  forms::Label* Focus;
  forms::Label* Reader;
  forms::Button* OKButton;
};

extern THelpBox* HelpBox;
