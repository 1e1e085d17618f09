#pragma once

#include "forms/button.h"
#include "forms/form.h"
#include "forms/image.h"
#include "forms/label.h"
#include "forms/panel.h"

// The modal dialog that names the product and its version.
class TAboutBox : public forms::Form {
 public:
  TAboutBox();

  forms::Panel* Panel1;
  forms::Image* ProgramIcon;
  forms::Label* ProductName;
  forms::Label* Version;
  forms::Label* Copyright;
  forms::Label* Comments;
  forms::Button* OKButton;
};

extern TAboutBox* AboutBox;
