// F1 belongs to the main window but shows the application's help dialog.
#include "app/help_box.h"
#include "board/form1.h"

void TForm1::ShowHelp() {
  // Behind a modal dialog a held disc would hang in mid-air; the help waits until it is let
  // go, so that showing it never changes the board.
  if (Pointer().Captured() != nullptr) return;
  if (HelpBox != nullptr) HelpBox->ShowModal();
}
