// The menu's "About" belongs to the main window but shows the application's dialog.
#include "app/about_box.h"
#include "board/form1.h"

void TForm1::About1Click(forms::Component&) {
  if (AboutBox != nullptr) AboutBox->ShowModal();
}
